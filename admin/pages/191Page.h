#pragma once
// PGM 191, Station Group Attribute Assign: the attributes that belong to the type of one
// station group. The page lists the groups as PGM 190 does, in a station group model of
// its own, and reads nothing before PGM 190 has been read since the log-on. "Group Type
// Setting" reads the attribute item of the selected group's type, whose reply opens that
// type's dialog (StationGroupAttrDlg.h); its OK writes the item. The UCD dialog's
// "Setting" reads the members' priorities into the Button View dialog, whose OK writes
// them: as many as one request carries (kUcdPrioritiesPerWrite), and the group keeps
// the priorities the system has until the system has taken new ones. Apply writes nothing.
#include <memory>
#include <vector>

#include "StationGroupAttrDlg.h"
#include "StationGroupModel.h"
#include "shell/ButtonViewDlg.h"
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM191 = 185;  // Station Group Attribute Assign
inline constexpr int kGroupTypeSetting = 1215;

inline constexpr const char* kReadPgm190First = "Read PGM190 before reading PGM191 for normal operatioin.\n";

// The page's reads, told apart by the sub-request number.
namespace StationGroupAttrRead {
inline constexpr int GroupState = 1;
inline constexpr int General = 2;
inline constexpr int CircularTerminal = 4;
inline constexpr int Ucd = 5;
inline constexpr int Ring = 6;
inline constexpr int Pickup = 7;
inline constexpr int VoiceMail = 8;
inline constexpr int UcdPriority = 9;
}  // namespace StationGroupAttrRead

class C191Page : public CPropertyBasePage {
public:
    C191Page();
    ~C191Page() override;

    int RequestData() override;
    int OnReceiveData() override;

    CStationGroupModel& Model() { return m_model; }

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int subRequest) override;

private:
    void OnGroupTypeSetting();
    void ReadGroupState();
    void ReadGeneral();
    void ReadAttributes();
    // The UCD dialog's "Setting": the priority read of the group it edits.
    void ReadUcdPriorities();
    // A priority reply: every station must be a member of the group, or nothing is kept.
    bool TakeUcdPriorities();
    void SetUcdPriorities();
    int SendAttributes(int subRequest, int op, int groupIndex, const std::vector<int>& values);

    CStationGroupModel m_model;
    // Kept between uses; made on its first use, once the page has its services.
    std::unique_ptr<CUcdAttrDlg> m_ucdDlg;
    // The attribute reply last received: its group index and values, kept for the dialog
    // it opens.
    int m_replyIndex = 0;
    GroupAttrValues m_replyValues;
    // The priority read sent from the UCD dialog, whose reply comes while that dialog is
    // open; the members and priorities it brought, until the Button View dialog shows them.
    bool m_priorityReadSent = false;
    int m_priorityIndex = 0;
    StationPriorityTable m_priorities;
};
