#pragma once
// PGM 234, Voice-Mail Dialing Table: the prefix and the suffix digits of nine voice-mail
// dialing tables, numbered from 1. Nothing is read when shown and Apply writes nothing:
// the operator chooses a table and the prefix or the suffix and presses "Select"; the
// reply opens CVoiceDialDlg, whose OK writes the digits at once and whose "Remove"
// writes twelve zeros, under the reply's table and part.
#include "core/CString.h"
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM234 = 203;
inline constexpr UINT IDD_VOICE_DIAL = 295;

// The page.
inline constexpr int IDC_VM_TABLE = 1165;
inline constexpr int IDC_VM_PART = 1166;
inline constexpr int IDC_VM_SELECT = 1308;
inline constexpr int kVoiceMailTables = 9;
// The dialog.
inline constexpr int IDC_VM_PART_SHOWN = 1321;
inline constexpr int IDC_VM_DIGITS = 1322;
inline constexpr int IDC_VM_REMOVE = 3;
inline constexpr int kVoiceMailDigitsMax = 12;

// A part's position in the lists is its code: 0 prefix, 1 suffix.
inline constexpr const char* kVoiceMailParts[] = {"Prefix", "Suffix"};
inline constexpr const char* kChoosePrefixOrSuffix = "You must choose prefix or suffix";

class C234Page : public CPropertyBasePage {
public:
    C234Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void OnSelect();

    // The record of the last reply, written back under its table.
    int m_table = 0;
    int m_part = 0;
    CString m_digits;
};

// One part's digits. The part list only shows the record's part: in m_part the reply's
// code, out after IDOK the code to write (the one read when the list holds no entry for
// it). OK checks the digits against the page's refused characters; "Remove" closes with
// IDOK and m_remove set.
class CVoiceDialDlg : public CDialog {
public:
    CVoiceDialDlg(const CStringArray& refusedDigits, CWnd* parent = nullptr);

    int m_part = 0;
    CString m_digits;
    bool m_remove = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnRemove();
    void TakePart();

    const CStringArray& m_refusedDigits;
};
