#pragma once
// PGM 146, 147 and 149: further attributes of a CO line range with fixed controls, the
// ISDN attribute II (prefix insertion, line coding, calling subaddress, DID digits),
// the ten MSN tables, and AC15 delay dialling and preset pause. Each reads the range
// chosen with "Setting" and Apply writes the page's controls to the range shown. Their
// rows and control ids live here, shared with their templates.
#include "shell/FormPage.h"

inline constexpr RangeHeader k146RangeHeader{RangeKind::CoLine, 1122, 1257, 1258};
inline constexpr RangeHeader k147RangeHeader{RangeKind::CoLine, 1157, 1158, 1159};

// The four pair lists of PGM 146; its DID digit number and conversion follow them.
inline constexpr FormRow k146Rows[] = {
    {1533, "Incoming prefix code Insertion", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1534, "Outgoing Prefix Code Insertion", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1535, "ISDN Line Type", nullptr, FieldCoding::Flag, "u-Law|A-Law"},
    {1536, "Calling SubAddress", nullptr, FieldCoding::Flag, "ON|OFF"},
};
inline constexpr int kDidDigitNumber = 1537;  // "2", "3", "4"
inline constexpr int kDidConversion = 1538;
inline constexpr int kDidConversionLength = 4;
inline constexpr int kLeastDidDigitNumber = 2;

// PGM 147: "MSN Table 1" to "MSN Table 10".
inline constexpr int kFirstMsnTable = 1543;
inline constexpr int kMsnTables = 10;
inline constexpr int kMsnTableLength = 3;

// PGM 149: the delay dial list; the preset pause edit follows it.
inline constexpr FormRow k149Rows[] = {
    {1553, "Delay Dial", nullptr, FieldCoding::Index, "OFF|ON"},
};
inline constexpr int kPresetPause = 1554;
inline constexpr int kPresetPauseLength = 2;

// A CO line range page whose "Setting" and Apply need an MPB version; it reads nothing
// when shown, only the range "Setting" chooses.
class CVersionedCoLinePage : public CRangeFormPage {
public:
    CVersionedCoLinePage(UINT templateId, std::span<const FormRow> rows, RangeHeader header, const char* since);

    int RequestData() override { return TRUE; }

protected:
    // The version test with its message.
    bool CheckVersion() const;

private:
    const char* m_since;
};

class C146Page : public CRangeFormPage {
public:
    C146Page();

    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;

private:
    CByteArray m_write;  // what the next write sends after the range
};

class C147Page : public CVersionedCoLinePage {
public:
    C147Page();

    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;

private:
    CByteArray m_write;
};

class C149Page : public CVersionedCoLinePage {
public:
    C149Page();

    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;

private:
    CString m_pauseShown;  // put back when a pause out of range is refused
    int m_pause = 0;
};
