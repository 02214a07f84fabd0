// PGM 190, Station Group Assign, against the simulated system of each of the six
// models, as the operator uses it: the list shows the groups the system has in use,
// "Setting" defines a free group and "View Group" changes one in use through the wizard,
// which writes the members in parts of 25; a Cancel or a refused write leaves the list,
// the page's model and the system as they were.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimStngHandler.h"
#include "pages/190Page.h"
#include "ui/ListCtrl.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr int kCategory = 5;
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";
// Positions in the list of the group type dialog. They match the type byte of the write: position
// 7 is expected back as 7 in the third byte of the data.
constexpr int kCircularItem = 1, kUcdItem = 3, kNetVmItem = 7;
// Positions in the pick-up dialog's list, which run opposite to the byte written: ON is position 0
// and goes out as 1, OFF is position 1 and goes out as 0.
constexpr int kOn = 0, kOff = 1;

// What differs between the models for these tests: the number of rows the group list must have,
// and the largest member count the wizard's member dialog takes.
struct ModelCase {
    const char* model;
    int groups;
    int maxMembers;
};

class StationGroupAssignSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    StationGroupAssignSessionTest() : PageSessionFixture(GetParam().model) {}

    // The previous model's kept session, ended while this fixture was made, scripted its
    // own message boxes and ended the script `boxes` had begun: begun again here.
    platform::ScriptedMessageBoxes m_boxesAfterSwitch;

    // Opened, and every group in use read (the system starts with groups 1 to 3 in use).
    C190Page* Open() {
        // Row 2 is the last of the three groups in use, so the wait ends on its type and not on
        // the row count alone. The result can be null, so each test asserts it before use.
        return OpenPage<C190Page>("Station Group", kCategory, 190, [this](C190Page& p) {
            DialogDriver d(p);
            return d.ListRowCount(kGroupList) == GetParam().groups && d.ListCell(kGroupList, 2, 1) == "UCD";
        });
    }
    std::vector<CString> Row(C190Page& page, int row) {
        DialogDriver d(page);
        return {d.ListCell(kGroupList, row, 0), d.ListCell(kGroupList, row, 1), d.ListCell(kGroupList, row, 2)};
    }
    int First() const { return app->LogonState().GetFirstStationGroup(); }
    // A place counts from 0, like the list rows and the model's AtPlace; the index the system uses
    // is the place + 1.
    CString Number(int place) const { return FormatInt(First() + place); }

    // Serves the type dialog and the pick-up dialog alike, since both have their list under
    // kGroupChoice.
    static ScriptedDialogs::Filler Choose(int position) {
        return [position](DialogDriver& d) {
            d.ChooseComboIndex(kGroupChoice, position);
            d.Ok();
        };
    }
    // The member dialog: the members there removed, then the stations of those ports (from
    // 0) added in order.
    static ScriptedDialogs::Filler Members(int removed, std::vector<int> ports) {
        // Both values are captured by copy because the filler runs only when the dialog opens,
        // after Members has returned.
        return [removed, ports](DialogDriver& d) {
            for (int i = 0; i < removed; ++i) {
                // Row 0 each time: the rows below move up after a removal, so removing 2 takes out
                // the first two members.
                d.SelectListRow(kMemberList, 0);
                d.Click(kRemoveMember);
            }
            for (int port : ports) {
                // A port can serve as a row number because adding a station does not take it out
                // of the station list, so later rows do not shift.
                d.SelectListRow(kStationList, port);
                d.Click(kAddMember);
            }
            d.Ok();
        };
    }
    // FirstPorts(3) gives 0, 1, 2. Those are the stations that Stations(3) returns, which asks for
    // entries 1, 2, 3.
    static std::vector<int> FirstPorts(int n) {
        std::vector<int> ports;
        for (int i = 0; i < n; ++i) ports.push_back(i);
        return ports;
    }
    // Selects the row and presses the button; the dialogs are answered in turn, and a write
    // waits in the wait window when writes.
    void Press(C190Page& page, int row, int button, std::vector<std::pair<UINT, ScriptedDialogs::Filler>> answers,
               bool writes) {
        // Cleared first, so that LastText after a Press can only be a message of that Press.
        boxes.Clear();
        DialogDriver d(page);
        // A failed ASSERT here leaves Press only; the calling test goes on with its own checks.
        ASSERT_TRUE(d.SelectListRow(kGroupList, row));
        // The fillers are moved out of the by-value copy, so a caller can pass the same list of
        // answers again.
        for (auto& [id, fill] : answers) dialogs.Expect(id, std::move(fill));
        // Expected after the wizard's dialogs, as the write starts once the last of them is taken.
        // A refused write opens the wait window too, so writes is true for it as well.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "a dialog never opened";
        EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog opened that should not";
    }
    std::vector<SimRequest> Writes() const {
        std::vector<SimRequest> writes;
        // Counts any operation that is not a read, so the parts of a split write appear one by
        // one. The list covers the session so far: callers compare sizes or look at the last
        // entry.
        for (const SimRequest& r : Sent(SimStngHandler::kGeneral))
            if (r.op != kSimRead) writes.push_back(r);
        return writes;
    }
    std::vector<WORD> StoredMembers(int place) {
        return SimStngHandler::Members(SimStngHandler::General(system, place + 1));
    }
    std::vector<WORD> Stations(int n) {
        std::vector<WORD> stations;
        for (int port = 1; port <= n; ++port) stations.push_back(WORD(app->LogonState().Stations().GetEntry(port)));
        return stations;
    }
    // Brought to the same type as StoredMembers and Stations so the three can be compared
    // directly, order included.
    static std::vector<WORD> ModelMembers(const StationGroupEntry& entry) {
        return std::vector<WORD>(entry.memberList.begin(), entry.memberList.end());
    }
};

TEST_P(StationGroupAssignSessionTest, TheListShowsTheGroupsInUseAndSettingWritesMembersInPartsOf25) {
    const ModelCase& m = GetParam();
    C190Page* page = Open();
    ASSERT_NE(page, nullptr) << "the page never showed the groups";
    EXPECT_EQ(Sent(SimStngHandler::kGroupState).size(), 1u);
    // Free groups are known from the single state read and get no general read of their own.
    EXPECT_EQ(Sent(SimStngHandler::kGeneral).size(), 3u) << "one general read per group in use";
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{Number(0), "Circular", "ON"}));
    EXPECT_EQ(Row(*page, 1), (std::vector<CString>{Number(1), "Net VM Group", "OFF"}));
    EXPECT_EQ(Row(*page, 2), (std::vector<CString>{Number(2), "UCD", "OFF"}));
    // The last row is a free group on every model, as the smallest has 10 groups and only the
    // first 3 are in use.
    EXPECT_EQ(Row(*page, m.groups - 1), (std::vector<CString>{Number(m.groups - 1), "Not Assigned", ""}));
    DialogDriver(*page).SavePng(platform::ArtefactsDir() + "/caldra-pgm-190-" + m.model + ".png");

    // Sizes up to the model's most; each written in its parts, 25 members a part.
    std::vector<int> sizes{1, 25, 26, 50, 51, 64};
    // With a limit of 32 this leaves 1, 25 and 26; with 64 all six sizes stay. They lie on both
    // sides of each step from one part to the next.
    std::erase_if(sizes, [&](int n) { return n > m.maxMembers; });
    // Adds the limit itself where the list above lacks it; 64 is already there.
    if (m.maxMembers == 32) sizes.push_back(32);
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Each size gets its own free group, from row 3 on, because "Setting" does not open on a
        // group in use. The same stations may be members of several groups.
        const int n = sizes[i], place = 3 + int(i);
        const size_t before = Writes().size();
        Press(*page, place, kGroupSetting,
              {{IDD_GROUP_TYPE, Choose(kCircularItem)}, {IDD_PICKUP_ATTR, Choose(kOn)},
               {IDD_GROUP_MEMBER, Members(0, FirstPorts(n))}},
              true);
        EXPECT_EQ(boxes.LastText(), kSuccess) << n << " members";
        const std::vector<SimRequest> writes = Writes();
        // Must stop the test on a mismatch, as writes[before] is read below and might not exist.
        ASSERT_EQ(writes.size() - before, size_t(n <= 25 ? 1 : n <= 50 ? 2 : 3)) << n << " members";
        std::vector<BYTE> ops;
        for (size_t w = before; w < writes.size(); ++w) {
            ops.push_back(writes[w].op);
            // Index, type and pick-up lead every part.
            EXPECT_EQ(std::vector<BYTE>(writes[w].data.begin(), writes[w].data.begin() + 4),
                      (std::vector<BYTE>{0, BYTE(place + 1), 1, 1}));
        }
        // A write that fits in one part goes as 0x10. A split one sends 0x11 for each part but the
        // last and 0x1F for the last, so 51 members give 0x11, 0x11, 0x1F.
        const std::vector<BYTE> expectedOps = n <= 25   ? std::vector<BYTE>{0x10}
                                              : n <= 50 ? std::vector<BYTE>{0x11, 0x1F}
                                                        : std::vector<BYTE>{0x11, 0x11, 0x1F};
        EXPECT_EQ(ops, expectedOps) << n << " members";
        // Four leading bytes, then two per member: 1 member makes 6 bytes, and 25 or more make 54
        // in the first part.
        EXPECT_EQ(writes[before].data.size(), size_t(4 + 2 * std::min(n, 25))) << "the first part's members";
        EXPECT_EQ(StoredMembers(place), Stations(n)) << n << " members reached the system";
        EXPECT_EQ(Row(*page, place), (std::vector<CString>{Number(place), "Circular", "ON"}));
    }
    Reload([&] { return DialogDriver(*page).ListCell(kGroupList, 2, 1) == "UCD"; });
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int place = 3 + int(i);
        // Reload waited for row 2 only, so the groups behind it may still be on their way.
        ASSERT_TRUE(PumpUntil([&] { return Row(*page, place)[1] == "Circular"; }));
        const StationGroupEntry* entry = page->Model().AtPlace(place);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ModelMembers(*entry), Stations(sizes[i])) << sizes[i] << " members read back";
    }
}

TEST_P(StationGroupAssignSessionTest, ANetworkVoiceMailGroupsNetNumberRoundTrips) {
    C190Page* page = Open();
    ASSERT_NE(page, nullptr);
    const auto net = [](const char* text) {
        return [text](DialogDriver& d) {
            d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-190-net-number.png");
            d.SetText(IDC_STRING_DATA, text);
            d.Ok();
        };
    };
    // For this type the wizard asks for a net number in place of members, so the string dialog is
    // expected third.
    Press(*page, 3, kGroupSetting,
          {{IDD_GROUP_TYPE, Choose(kNetVmItem)}, {IDD_PICKUP_ATTR, Choose(kOn)}, {IDD_STRING_DATA, net("5678")}}, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Index 4 in two bytes, type 7, pick-up on, then the digits as characters; the resize brings
    // it to 20 bytes.
    std::vector<BYTE> expected{0, 4, 7, 1, '5', '6', '7', '8'};
    expected.resize(4 + 16, 0);
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes().back().op, 0x10);
    EXPECT_EQ(Writes().back().data, expected) << "the net number padded to 16 bytes";
    EXPECT_EQ(Row(*page, 3), (std::vector<CString>{Number(3), "Net VM Grp", "ON"}));

    // "View Group" on a network voice-mail group writes what its dialogs took.
    Press(*page, 1, kViewGroup,
          {{IDD_GROUP_TYPE, Choose(kNetVmItem)}, {IDD_PICKUP_ATTR, Choose(kOff)}, {IDD_STRING_DATA, net("")}}, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The assignment drops the earlier 20 bytes, so the resize fills up with zeros and not with
    // the old digits.
    expected = {0, 2, 7, 0};
    expected.resize(4 + 16, 0);
    EXPECT_EQ(Writes().back().data, expected) << "an empty net number is 16 zeros";

    // The list shows "Net VM Grp" after the wizard and "Net VM Group" once read from the system,
    // so this wait cannot be met by the row as it stood before the reload.
    Reload([&] { return DialogDriver(*page).ListCell(kGroupList, 3, 1) == "Net VM Group"; });
    ASSERT_NE(page->Model().AtPlace(3), nullptr);
    EXPECT_EQ(page->Model().AtPlace(3)->netNumber, "5678");
    EXPECT_EQ(page->Model().AtPlace(1)->netNumber, "");
}

TEST_P(StationGroupAssignSessionTest, ViewGroupChangesTheMembersOfAGroupInUse) {
    C190Page* page = Open();
    ASSERT_NE(page, nullptr);
    const std::vector<WORD> first = StoredMembers(0);
    // Guards first[1] below and ensures that one member remains after the removal.
    ASSERT_EQ(first.size(), 2u);
    // The first member out, the stations of ports 5 and 6 in.
    Press(*page, 0, kViewGroup,
          {{IDD_GROUP_TYPE, Choose(kUcdItem)}, {IDD_PICKUP_ATTR, Choose(kOff)}, {IDD_GROUP_MEMBER, Members(1, {5, 6})}},
          true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The member kept comes first, then the added ones in order. Ports 5 and 6, counted from 0,
    // are station entries 6 and 7.
    const std::vector<WORD> members{first[1], WORD(app->LogonState().Stations().GetEntry(6)),
                                    WORD(app->LogonState().Stations().GetEntry(7))};
    EXPECT_EQ(StoredMembers(0), members);
    // The stored item starts with the type; the two index bytes that lead a write are not part of
    // it.
    EXPECT_EQ(SimStngHandler::General(system, 1)[0], 3) << "the type chosen";
    // The model must follow the write at once, without a reload.
    EXPECT_EQ(ModelMembers(*page->Model().AtPlace(0)), members);
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{Number(0), "UCD", "OFF"}));
}

TEST_P(StationGroupAssignSessionTest, ACancelOrARefusedWriteLeavesListModelAndSystemAsTheyWere) {
    C190Page* page = Open();
    ASSERT_NE(page, nullptr);
    const std::vector<CString> freeRow = Row(*page, 3), usedRow = Row(*page, 0);
    const std::vector<WORD> usedMembers = ModelMembers(*page->Model().AtPlace(0));
    const auto cancel = [](DialogDriver& d) { d.Cancel(); };
    // Each sequence cancels one dialog later than the one before, so whatever the earlier dialogs
    // took must be dropped.
    const std::vector<std::vector<std::pair<UINT, ScriptedDialogs::Filler>>> cancelled = {
        {{IDD_GROUP_TYPE, cancel}},
        {{IDD_GROUP_TYPE, Choose(kUcdItem)}, {IDD_PICKUP_ATTR, cancel}},
        {{IDD_GROUP_TYPE, Choose(kUcdItem)}, {IDD_PICKUP_ATTR, Choose(kOff)}, {IDD_GROUP_MEMBER, cancel}},
    };
    for (const auto& answers : cancelled) {
        Press(*page, 3, kGroupSetting, answers, false);
        Press(*page, 0, kViewGroup, answers, false);
    }
    // Checked once for all six presses, as no write has been made since the page was opened.
    EXPECT_TRUE(Writes().empty()) << "a Cancel writes nothing";
    EXPECT_EQ(Row(*page, 3), freeRow);
    EXPECT_FALSE(page->Model().AtPlace(3)->assigned);
    EXPECT_EQ(Row(*page, 0), usedRow);
    EXPECT_EQ(page->Model().AtPlace(0)->type, 1) << "a type chosen before a Cancel is not kept";
    EXPECT_EQ(page->Model().AtPlace(0)->pickup, 1);
    EXPECT_EQ(ModelMembers(*page->Model().AtPlace(0)), usedMembers);

    // Refused, in one part and in three.
    SimFaults faults;
    faults.refuseWrite = {SimStngHandler::kGeneral};
    system.SetFaults(faults);
    // 51 members take three parts where the limit is 64; where it is 32, the 32 members take two.
    for (int n : {1, std::min(GetParam().maxMembers, 51)}) {
        Press(*page, 3, kGroupSetting,
              {{IDD_GROUP_TYPE, Choose(kCircularItem)}, {IDD_PICKUP_ATTR, Choose(kOn)},
               {IDD_GROUP_MEMBER, Members(0, FirstPorts(n))}},
              true);
        EXPECT_EQ(boxes.LastText(), kFailure) << n << " members";
        // Looks at every message, since LastText alone would hide a success shown before the
        // failure.
        for (const auto& record : boxes.Records()) EXPECT_NE(record.text, kSuccess) << n << " members";
        EXPECT_EQ(Row(*page, 3), freeRow);
        EXPECT_FALSE(page->Model().AtPlace(3)->assigned);
        // Index 4 is the group of row 3; nothing may be stored for it, not even the first part of
        // a split write.
        EXPECT_TRUE(SimStngHandler::General(system, 4).empty());
    }
    // Changes type, pick-up and all members at once, so that any of them kept after the refusal
    // would show.
    Press(*page, 0, kViewGroup,
          {{IDD_GROUP_TYPE, Choose(kUcdItem)}, {IDD_PICKUP_ATTR, Choose(kOff)}, {IDD_GROUP_MEMBER, Members(2, {9})}},
          true);
    EXPECT_EQ(boxes.LastText(), kFailure);
    EXPECT_EQ(Row(*page, 0), usedRow);
    EXPECT_EQ(page->Model().AtPlace(0)->type, 1);
    EXPECT_EQ(ModelMembers(*page->Model().AtPlace(0)), usedMembers);
    system.SetFaults(SimFaults{});
}

TEST_P(StationGroupAssignSessionTest, TheWizardRefusesAUsedStationAndTooManyMembers) {
    const ModelCase& m = GetParam();
    C190Page* page = Open();
    ASSERT_NE(page, nullptr);
    // "Setting" on a group in use and "View Group" on a free one open nothing.
    Press(*page, 0, kGroupSetting, {}, false);
    // With no answers given, Press counts any dialog that opens as unexpected and fails.
    Press(*page, 3, kViewGroup, {}, false);

    // Filled inside the member dialog's filler, because both messages and the open state have to
    // be caught before its Cancel. The references stay valid as Press returns before these go out
    // of scope.
    CString usedMessage, tooManyMessage;
    bool stayedOpen = false;
    Press(*page, 3, kGroupSetting,
          {{IDD_GROUP_TYPE,
            [](DialogDriver& d) {
                d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-190-group-type.png");
                d.ChooseComboIndex(kGroupChoice, kCircularItem);
                d.Ok();
            }},
           {IDD_PICKUP_ATTR,
            [](DialogDriver& d) {
                d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-190-pickup.png");
                d.ChooseComboIndex(kGroupChoice, kOn);
                d.Ok();
            }},
           {IDD_GROUP_MEMBER, [&](DialogDriver& d) {
                d.SelectListRow(kStationList, 0);
                d.Click(kAddMember);
                // The selection is still on the same station, so this second click tries to add it
                // again.
                d.Click(kAddMember);
                usedMessage = boxes.LastText();
                EXPECT_EQ(d.ListRowCount(kMemberList), 1) << "nothing moved";
                // With the station of port 0 already in, this makes one member more than the
                // limit: 33 or 65. Adding is not refused; only OK checks the count.
                for (int port = 1; port <= m.maxMembers; ++port) {
                    d.SelectListRow(kStationList, port);
                    d.Click(kAddMember);
                }
                d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-190-members.png");
                d.Ok();
                tooManyMessage = boxes.LastText();
                stayedOpen = d.Dialog()->IsWindowVisible();
                // The refused OK leaves the dialog open, so it has to be closed here for the
                // wizard to end, and without a write.
                d.Cancel();
            }}},
          false);
    EXPECT_EQ(usedMessage, kStationAlreadyUsed);
    EXPECT_EQ(tooManyMessage, kTooManyMembers) << m.maxMembers + 1 << " members";
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, StationGroupAssignSessionTest,
                         ::testing::Values(ModelCase{"VARO-M", 48, 64}, ModelCase{"VARO-M-Hotel", 24, 32},
                                           ModelCase{"VARO-S", 15, 32}, ModelCase{"VARO-S-Hotel", 10, 32},
                                           ModelCase{"VARO-L", 48, 64}, ModelCase{"VARO-L-Hotel", 24, 32}),
                         [](const auto& info) {
                             // GoogleTest does not accept a hyphen in a parameter name, so
                             // "VARO-M-Hotel" becomes "VARO_M_Hotel".
                             std::string name = info.param.model;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
