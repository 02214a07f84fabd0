#pragma once
// PGM 116 to 119, the pages of a station range chosen with "Setting": the day and
// night class of service (a form of two lists), and the memberships of the range in
// CO line groups, internal page zones and conference page zones, shown and written by
// the Button View check list (their Apply sends nothing). Their rows and control ids
// live here, shared with their templates.
#include <vector>

#include "shell/ButtonViewDlg.h"
#include "shell/FormPage.h"

// The range group every one of these pages has.
inline constexpr int kStationRangeSetting = 1122;
inline constexpr int kStationRangeFrom = 1127;
inline constexpr int kStationRangeTo = 1128;
inline constexpr RangeHeader kStationRangeHeader{RangeKind::Station, kStationRangeSetting, kStationRangeFrom,
                                                 kStationRangeTo};

inline constexpr const char* kStationCosEntries =
    "Station COS 1|Station COS 2|Station COS 3|Station COS 4|Station COS 5|Station COS 6|Station COS 7";
inline constexpr FormRow k116Rows[] = {
    {1130, "day", nullptr, FieldCoding::IndexPlus1, kStationCosEntries},
    {1131, "night", nullptr, FieldCoding::IndexPlus1, kStationCosEntries},
};

class C116Page : public CRangeFormPage {
public:
    C116Page();

protected:
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;
};

// The Set buttons of the flag pages.
inline constexpr int kSetCoLineGroupAccess = 1123;
inline constexpr int kSetInternalPageZone = 1241;
inline constexpr int kSetConferencePageZone = 1242;

// A station range's flags, one per CO line group or page zone, 1 for a member: the
// reply after From and To sizes them, every reply anew; the Set button edits them in
// CButtonViewDlg and its OK writes them to the range shown.
class CStationFlagsPage : public CRangeFormPage {
public:
    CStationFlagsPage(UINT templateId, int setButton, CButtonViewDlg::ListKind kind);

    int OnReceiveData() override;
    // The flags are written from the Set button's dialog.
    int ApplyData() override { return TRUE; }

    const std::vector<int>& Flags() const { return m_flags; }

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) final;
    // The page's gateway method with the range and the flags as bytes (none for a read).
    virtual int SendFlags(int operation, int from, int to, CByteArray& flags) = 0;
    // The write of the flags after the dialog's OK.
    virtual void WriteFlags();

    std::vector<int> m_flags;

private:
    void OnSet();

    int m_setButton;
    CButtonViewDlg::ListKind m_kind;
};

class C117Page : public CStationFlagsPage {
public:
    C117Page();

    // The most flags one write carries; more go in two parts.
    static constexpr int kFlagsInOneWrite = 50;

protected:
    int SendFlags(int operation, int from, int to, CByteArray& flags) override;
    void WriteFlags() override;
};

class C118Page : public CStationFlagsPage {
public:
    C118Page();

protected:
    int SendFlags(int operation, int from, int to, CByteArray& flags) override;
};

class C119Page : public CStationFlagsPage {
public:
    C119Page();

protected:
    int SendFlags(int operation, int from, int to, CByteArray& flags) override;
};
