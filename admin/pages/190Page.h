#pragma once
// PGM 190, Station Group Assign: which station groups are in use, each one's type,
// pick-up attribute and members. The page reads the group state, then the general
// setting of every group in use; "Setting" defines a free group and "View Group" changes
// one in use through a wizard of dialogs (type, pick-up, then the members or a network
// voice-mail group's net number), which writes the group at once; Apply writes nothing.
#include <span>

#include "StationGroupModel.h"
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

class CListCtrl;
class CLogonState;

inline constexpr UINT IDD_PGM190 = 184;         // Station Group Assign
inline constexpr UINT IDD_GROUP_TYPE = 250;     // "1. Set Group Type"
inline constexpr UINT IDD_PICKUP_ATTR = 256;    // "2. Set Pick-Up Attribute"
inline constexpr UINT IDD_GROUP_MEMBER = 385;   // "Select group member"
inline constexpr int kGroupList = 1207;
inline constexpr int kGroupSetting = 1154;
inline constexpr int kViewGroup = 1155;
inline constexpr int kGroupChoice = 1129;       // the list of the type and pick-up dialogs
inline constexpr int kStationList = 1741;
inline constexpr int kMemberList = 1742;
inline constexpr int kAddMember = 1245;
inline constexpr int kRemoveMember = 1247;
inline constexpr int kMemberUp = 1328;
inline constexpr int kMemberDown = 1329;

inline constexpr const char* kStationAlreadyUsed = "Selected station is already used.";
inline constexpr const char* kTooManyMembers =
    "You can't add more than max group member stations! (VAROM Office:64, Other system:32 Stations)";

// The list's columns, on the pages of PGM 190 and 191: group number, type, pick-up.
void InsertStationGroupColumns(CListCtrl& list);

class C190Page : public CPropertyBasePage {
public:
    C190Page();

    int RequestData() override;
    int OnReceiveData() override;

    CStationGroupModel& Model() { return m_model; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnSetting();
    void OnViewGroup();
    int SelectedPlace() const;
    void ShowGroup(int place, const StationGroupEntry& entry, bool written);
    // The wizard's steps after the type: pick-up, then the members or the net number.
    bool RunWizard(StationGroupEntry& entry);
    // Writes the group's type, pick-up and members (or net number) in as many parts as
    // it needs; true when every part was sent and the last was answered with success.
    bool WriteGroup(const StationGroupEntry& entry);

    CStationGroupModel m_model;
};

// The group type and pick-up attribute dialogs: one drop-down list and "Next >>".
// m_position: in, the entry shown; out after IDOK, the entry chosen (kept when none is).
class CStationGroupChoiceDlg : public CDialog {
public:
    CStationGroupChoiceDlg(UINT templateId, std::span<const char* const> entries, CWnd* parent);
    int m_position = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::span<const char* const> m_entries;
};

class CGroupTypeDlg : public CStationGroupChoiceDlg {
public:
    explicit CGroupTypeDlg(CWnd* parent = nullptr);
};

// Position 0 "ON", 1 "OFF".
class CPickupAttrDlg : public CStationGroupChoiceDlg {
public:
    explicit CPickupAttrDlg(CWnd* parent = nullptr);
};

// The members of a group chosen from the system's stations, in order; OK puts them into
// the entry's slots (at most 64 on VARO-M and VARO-L office systems, 32 elsewhere).
class CGroupMemberDlg : public CDialog {
public:
    CGroupMemberDlg(const CLogonState& logon, StationGroupEntry& entry, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Add();
    void Remove();
    void Move(int by);
    int MaxMembers() const;

    const CLogonState& m_logon;
    StationGroupEntry& m_entry;
};
