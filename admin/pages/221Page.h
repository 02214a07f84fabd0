#pragma once
// PGM 221 and 222, the LCR leading digit table (LDT, 250 entries) and digit modification
// table (DMT, 100 entries): nothing is read when shown and Apply writes nothing. The
// operator picks an index and presses the page's button; the entry is read, its reply
// opens the entry dialog, and OK writes the entry at once under the reply's index.
#include <array>

#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM221 = 190;
inline constexpr UINT IDD_PGM222 = 191;
inline constexpr UINT IDD_SET_LEAD_DIGIT = 288;
inline constexpr UINT IDD_SET_DIGIT_MOD = 289;

// PGM 221 and its dialog.
inline constexpr int IDC_LDT_INDEX = 1289;
inline constexpr int IDC_SET_LDT = 1267;
inline constexpr int IDC_LCR_TYPE = 1290;
inline constexpr int IDC_LEADING_DIGITS = 1291;
inline constexpr int IDC_LCR_PASSWORD = 1560;
// The nine DMT index lists: day zone 1's three, then day zone 2's, then day zone 3's.
inline constexpr std::array<int, 9> kLdtDmtLists{1175, 1176, 1292, 1167, 1293, 1169, 1294, 1295, 1296};
inline constexpr int kLdtEntries = 250;
inline constexpr int kLeadingDigitsMax = 12;

// PGM 222 and its dialog.
inline constexpr int IDC_DMT_INDEX = 1297;
inline constexpr int IDC_SET_DMT = 1298;
inline constexpr int IDC_ADDED_DIGITS = 1297;
inline constexpr int IDC_REMOVAL_POSITION = 1177;
inline constexpr int IDC_REMOVED_COUNT = 1178;
inline constexpr int IDC_ADD_POSITION = 1179;
inline constexpr int IDC_DMT_CO_GROUP = 1180;
inline constexpr int IDC_ALTERNATIVE_DMT = 1181;
inline constexpr int kDmtEntries = 100;
inline constexpr int kAddedDigitsMax = 25;

inline constexpr const char* kSelectTableIndex = "You must select table index first";
inline constexpr const char* kSelectDmtIndex = "You must select DMT Table Index";

inline constexpr const char* kLcrTypes[] = {"INT", "COL", "BOTH"};

// An LDT entry as it travels: the type, nine DMT indexes, the password flag (from MPB
// 2.2Ah) and the leading digits.
struct LdtEntry {
    BYTE type = 0;
    std::array<BYTE, 9> dmt{};
    BYTE password = 0;
    CString digits;
};

// A DMT entry: removal position, count, add position, CO group, alternative DMT index
// and the added digits.
struct DmtEntry {
    BYTE removal = 0;
    BYTE count = 0;
    BYTE add = 0;
    BYTE coGroup = 0;
    BYTE alternative = 0;
    CString digits;
};

class C221Page : public CPropertyBasePage {
public:
    C221Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void ReadEntry();
    // The entry of the last reply, written under its index.
    int m_index = 0;
    LdtEntry m_entry;
};

class C222Page : public CPropertyBasePage {
public:
    C222Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void ReadEntry();
    int m_index = 0;
    DmtEntry m_entry;
};

// The LDT entry: m_entry in as read, out after IDOK as the lists show it (a list left
// without an entry keeps the value read). The password list only with the flag.
class CSetLeadDigitDlg : public CDialog {
public:
    CSetLeadDigitDlg(bool hasPassword, CWnd* parent = nullptr);
    LdtEntry m_entry;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool m_hasPassword;
};

// The DMT entry, as CSetLeadDigitDlg; the CO group list ends at the model's last group.
class CSetDigitModDlg : public CDialog {
public:
    CSetDigitModDlg(int lastCoGroup, CWnd* parent = nullptr);
    DmtEntry m_entry;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_lastCoGroup;
};
