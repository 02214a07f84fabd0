// The CO ring assignment pages (PGM 144, 145) against the simulated system, as the
// operator uses them: the display reads the four ring modes of the CO line chosen and
// fills one list per mode in its own text layout, a long station list arriving in
// parts; below its version the choice is refused.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimColHandler.h"
#include "core/SimItemStore.h"
#include "pages/144Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"
#include "pages/CoLineIds.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kCoLine = "CO Line Base Program";
constexpr int kCategory = 3;
// The tests store destinations under kRingAssign alone. Page 145 reads them with kRingDisplay,
// page 144 reads and writes with kRingAssign, so both pages work on the same stored data.
constexpr WORD kRingAssign = 0x230B, kRingDisplay = 0x230D;
constexpr WORD kLine = 7;

struct RingCase {
    const char* model;
    const char* version;
};

// A line's destination in one mode as the system keeps it.
Bytes Destination(WORD type, int first, int last, BYTE delay, WORD group, BYTE message, BYTE marker, BYTE second) {
    using namespace SimColHandler;
    // Starts from zeros, then sets each field at its offset, the two-byte ones high byte first.
    // Station 1030 becomes 4, 6 and a group of 0xFFFF becomes 255, 255. The tests pass 0xFFFF or
    // 255 for the group or message that a destination doesn't use.
    Bytes b(kRingBytes, 0);
    b[kRingType] = BYTE(type >> 8), b[kRingType + 1] = BYTE(type);
    b[kRingFirst] = BYTE(first >> 8), b[kRingFirst + 1] = BYTE(first);
    b[kRingLast] = BYTE(last >> 8), b[kRingLast + 1] = BYTE(last);
    b[kRingDelay] = delay;
    b[kRingGroup] = BYTE(group >> 8), b[kRingGroup + 1] = BYTE(group);
    b[kRingMessage] = message, b[kRingMarker] = marker, b[kRingSecond] = second;
    return b;
}

// Common ground for the tests of both pages: it starts the session for a model and version and
// gives access to the stored destinations and the rows shown. The display suites use it under
// alias names, each with its own parameters, and the fixture for page 144 derives from it.
class CoRingAssignTest : public PageSessionFixture, public ::testing::WithParamInterface<RingCase> {
protected:
    CoRingAssignTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Reads the first column from top to bottom. An empty list gives an empty vector.
    static std::vector<CString> Rows(CUiWnd& page, int list) {
        DialogDriver d(page);
        std::vector<CString> rows;
        for (int r = 0; r < d.ListRowCount(list); ++r) rows.push_back(d.ListCell(list, r, 0));
        return rows;
    }
};

using CoRingDisplayPerModel = CoRingAssignTest;

// Seeds one line with a different kind of destination in the modes, chooses it in the combo box,
// and checks the four requests and then the text of each list. A second line with almost nothing
// assigned shows whether old rows are cleared.
TEST_P(CoRingDisplayPerModel, ChoosingACoLineReadsItsFourModesIntoTheirLists) {
    // Modes 0 and 1 hold the same hunt group on purpose: their lists write it with different
    // spacing, which the exact texts below tell apart.
    Store().Set({kRingAssign, 0, kLine}, Destination(1, 0, 0, 255, 5, 255, 255, 2));
    Store().Set({kRingAssign, 1, kLine}, Destination(1, 0, 0, 255, 5, 255, 255, 2));
    // Thirty-one stations: more than one record carries.
    Store().Set({kRingAssign, 2, kLine}, Destination(0, 1000, 1030, 0, 0xFFFF, 255, 255, 0));
    Store().Set({kRingAssign, 3, kLine}, Destination(2, 0, 0, 255, 0xFFFF, 12, 12, 3));
    auto* page = OpenPage<C145Page>(kCoLine, kCategory, 145, [](C145Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kRingDisplay).empty()) << "the page read when shown";
    DialogDriver d(*page);
    const std::string model = GetParam().model;
    // The combo box offers one entry per CO line of the model, so the count and the text of the
    // last entry both follow from this number.
    const int lines = model == "VARO-S" ? 40 : model == "VARO-L" ? 400 : 200;
    auto* combo = page->GetControl<CComboBox>(kDisplayCoLine);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), lines);
    CString last;
    combo->GetLBText(lines - 1, last);
    EXPECT_EQ(last, CString("CO Line ") + std::to_string(lines).c_str());

    ASSERT_TRUE(d.ChooseComboIndex(kDisplayCoLine, kLine - 1));
    // Stations 1000 to 1030 inclusive make 31 rows. Waiting for the full count matters because the
    // station list comes in parts, and an earlier look could find it half filled.
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && d.ListRowCount(kDisplayLists[2]) == 31; }))
        << "the four replies never filled the lists";
    const std::vector<SimRequest> sent = Sent(kRingDisplay);
    // One request per mode, in mode order, even though the stations of mode 2 take more than one
    // record to come back.
    ASSERT_EQ(sent.size(), 4u);
    for (BYTE mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(sent[mode].item, mode);
        // The mode travels as the item of the request; the data is the CO line alone, in two
        // bytes.
        EXPECT_EQ(sent[mode].data, (Bytes{0, BYTE(kLine)}));
    }
    // The spaces are part of the expected text. "Hunt 5(2)" here and "Hunt   5(2)" in the next
    // list are the same destination in two layouts.
    EXPECT_EQ(Rows(*page, kDisplayLists[0]), std::vector<CString>{"Hunt 5(2)"});
    EXPECT_EQ(Rows(*page, kDisplayLists[1]), std::vector<CString>{"Hunt   5(2)"});
    // The first and last rows, together with the count of 31 awaited above, show that the parts
    // were joined without losing an end.
    const std::vector<CString> stations = Rows(*page, kDisplayLists[2]);
    EXPECT_EQ(stations.front(), "Station 1000(0)");
    EXPECT_EQ(stations.back(), "Station 1030(0)");
    EXPECT_EQ(Rows(*page, kDisplayLists[3]), std::vector<CString>{"VM    12(0)"});
    DialogDriver(*page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-145-%1.png").arg(model.c_str()));

    // Another line: each list is emptied before it is filled.
    Store().Set({kRingAssign, 2, 1}, Destination(0, 1000, 1000, 0, 0xFFFF, 255, 255, 0));
    ASSERT_TRUE(d.ChooseComboIndex(kDisplayCoLine, 0));
    // A list that was not emptied would go from 31 rows to 32, so waiting for exactly 1 also
    // proves the clearing.
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && d.ListRowCount(kDisplayLists[2]) == 1; }));
    EXPECT_EQ(d.ListRowCount(kDisplayLists[0]), 0) << "nothing assigned shows an empty list";
}

// Each model runs at a different version. VARO-S uses 2.0Ba, the very version named in the refusal
// tested at the end.
INSTANTIATE_TEST_SUITE_P(SimModels, CoRingDisplayPerModel,
                         ::testing::Values(RingCase{"VARO-S", "2.0Ba"}, RingCase{"VARO-M", "2.2Ba"},
                                           RingCase{"VARO-L", "2.2Fb"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- PGM 144: a destination per mode, read by a mode button and written by its editor ----

constexpr WORD kRangeFrom = 3, kRangeTo = 4;
// Both numbers fit in one byte, which lets the expected requests spell each station as 0 followed
// by the number.
constexpr int kFirstStation = 100, kLastStation = 110;

// Drives page 144 in two steps. OpenWithRange opens the page and sets the CO lines, which enables
// the mode buttons; Mode then plays one complete edit, from the mode button to the write or its
// refusal. A test can call Mode repeatedly on the same page, and each call reads the system
// afresh, so what one call wrote is what the next editor shows.
class CoRingAssignPageTest : public CoRingAssignTest {
protected:
    C144Page* OpenWithRange() {
        auto* page = OpenPage<C144Page>(kCoLine, kCategory, 144, [](C144Page&) { return true; });
        if (!page) return nullptr;
        // The mode buttons stay disabled until a range is set, since a read needs the lines it is
        // for.
        EXPECT_FALSE(DialogDriver(*page).IsEnabled(kRingModeButtons[0])) << "a mode before a range";
        dialogs.Expect(IDD_CO_LINE_RANGE, [](DialogDriver& d) {
            d.SetText(IDC_RANGE_FROM, std::to_string(kRangeFrom).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(kRangeTo).c_str());
            d.Ok();
        });
        DialogDriver(*page).Click(kRingSetting);
        PumpEvents();
        // Unlike "Setting" on pages 146, 147 and 149, this one just notes the range; the read
        // waits for a mode button.
        EXPECT_TRUE(Sent(kRingAssign).empty()) << "choosing the range sent something";
        return page;
    }
    // A mode button, the destination chosen, for stations their range; then the editor
    // the reply opens, answered by edit, and the write's wait.
    void Mode(C144Page& page, int mode, int destination, platform::ScriptedDialogs::Filler edit, UINT editor,
              bool writes) {
        boxes.Clear();
        // Mode runs several times in a test, so writes are counted from here and not from the
        // start of the session.
        const size_t writesBefore = WritesOf(kRingAssign);
        // The dialogs are scripted in the order the page opens them: destination, station range if
        // needed, editor, then the wait of a write. Index 0 is stations, 1 a hunt group and 2 a
        // VMIB message.
        dialogs.Expect(IDD_SET_STATUS, [destination](DialogDriver& d) {
            EXPECT_EQ(d.Text(IDC_STATUS_LIST), "") << "nothing preselected";
            d.ChooseComboIndex(IDC_STATUS_LIST, destination);
            d.Ok();
        });
        // Stations alone need a range before the read, because the read request carries the two
        // station numbers.
        if (destination == 0) {
            dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
                EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Station Range");
                d.SetText(IDC_RANGE_FROM, std::to_string(kFirstStation).c_str());
                d.SetText(IDC_RANGE_TO, std::to_string(kLastStation).c_str());
                d.Ok();
            });
        }
        dialogs.Expect(editor, std::move(edit));
        // Scripted just for edits that should be written. For a refused one it would stay pending,
        // and the wait below would run out.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        // ASSERT macros need a function returning void, and a failure here leaves Mode but not the
        // test that called it.
        ASSERT_TRUE(DialogDriver(page).Click(kRingModeButtons[mode]));
        ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !app->IsWaitDialogOpen(); }))
            << "the editor never opened";
        // Gives a write that should not happen the chance to go out before the writes are counted.
        PumpEvents();
        EXPECT_EQ(WritesOf(kRingAssign), writesBefore + (writes ? 1 : 0));
    }
    // Skips the reads, which share the code; it gives empty data if nothing was written.
    Bytes LastWrite() {
        const std::vector<SimRequest> sent = Sent(kRingAssign);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return r->data;
        return {};
    }
    static platform::ScriptedDialogs::Filler Entry(const char* caption, std::string shown, std::string typed) {
        // Captures by copy because the filler runs long after Entry has returned. The caption is
        // copied as a pointer, so it has to be a string literal or something else that lives as
        // long.
        return [=](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), caption);
            EXPECT_EQ(d.Text(IDC_STATION_NUMBER), shown.c_str()) << "the entry as read";
            d.SetText(IDC_STATION_NUMBER, typed.c_str());
            d.Ok();
        };
    }
};

using CoRingAssignPerModel = CoRingAssignPageTest;

TEST_P(CoRingAssignPerModel, StationsDelayIsOfferedByModeAndWrittenNotAssignedAs65535) {
    Store().Set({kRingAssign, 0, kRangeFrom}, Destination(0, kFirstStation, kLastStation, 3, 0xFFFF, 255, 255, 0));
    auto* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(DialogDriver(*page).IsEnabled(kRingModeButtons[3])) << "the modes after a range";
    DialogDriver(*page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-144-%1.png").arg(GetParam().model));
    // Captures by reference are fine here, since Mode returns after the filler has been used.
    Mode(*page, 0, 0, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kRingStationFrom), std::to_string(kFirstStation).c_str());
        EXPECT_EQ(d.Text(kRingStationTo), std::to_string(kLastStation).c_str());
        auto* delays = dynamic_cast<CComboBox*>(d.Dialog()->GetDlgItem(kRingDelayList));
        ASSERT_NE(delays, nullptr);
        // Entry 0 is "Not Assigned", so a delay of n stands at index n + 1.
        EXPECT_EQ(delays->GetCount(), 11) << "\"Not Assigned\" and 0 to 9 by Day";
        EXPECT_EQ(d.Text(kRingDelayList), "3");
        d.SavePng(platform::ArtefactsDir() + QString("/caldra-dialog-244-%1.png").arg(GetParam().model));
        d.ChooseComboIndex(kRingDelayList, 0);
        d.Ok();
    }, IDD_CO_RING_ASSIGN, true);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    const std::vector<SimRequest> sent = Sent(kRingAssign);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].data, (Bytes{0, kRangeFrom, 0, kRangeTo, 0, 0, 0, kFirstStation, 0, kLastStation}))
        << "the read carries the two stations";
    // The write repeats the range, the type and the stations of the read and adds the delay as one
    // byte, 255 for "Not Assigned".
    EXPECT_EQ(LastWrite(), (Bytes{0, kRangeFrom, 0, kRangeTo, 0, 0, 0, kFirstStation, 0, kLastStation, 255}));
    // The next read shows it not assigned.
    Mode(*page, 0, 0, [](DialogDriver& d) {
        // Cancel closes the editor without a write, so this call checks the value read back and
        // nothing else.
        EXPECT_EQ(d.Text(kRingDelayList), "Not Assigned");
        d.Cancel();
    }, IDD_CO_RING_ASSIGN, false);

    // Weekend: no delay but 0.
    Mode(*page, 3, 0, [](DialogDriver& d) {
        auto* delays = dynamic_cast<CComboBox*>(d.Dialog()->GetDlgItem(kRingDelayList));
        ASSERT_NE(delays, nullptr);
        EXPECT_EQ(delays->GetCount(), 2) << "\"Not Assigned\" and 0 at Weekend";
        // Index 1 is the delay 0, the last entry in the Weekend list.
        d.ChooseComboIndex(kRingDelayList, 1);
        d.Ok();
    }, IDD_CO_RING_ASSIGN, true);
    // The delay is the last byte of a station write.
    EXPECT_EQ(LastWrite().back(), 0);
    // Looks at the last line of the range, to show that the write went beyond its first line.
    EXPECT_EQ(Store().Get({kRingAssign, 3, kRangeTo})[SimColHandler::kRingDelay], 0) << "every line of the range";
}

TEST_P(CoRingAssignPerModel, HuntGroupIsCheckedWrittenAndReadBack) {
    auto* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    // Taken from the logon state instead of a fixed number, so that the test uses a group valid
    // for the model it runs on.
    const int group = app->LogonState().GetFirstStationGroup();
    const std::string groupText = std::to_string(group);
    // Nothing assigned: an empty entry.
    Mode(*page, 1, 1, Entry("Enter Hunt Group Number", "", groupText.c_str()), IDD_VALUE_ENTRY, true);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    // Type 1, then the group in two bytes, high byte first. A hunt group write has no delay byte.
    EXPECT_EQ(LastWrite(), (Bytes{0, kRangeFrom, 0, kRangeTo, 0, 1, BYTE(group >> 8), BYTE(group)}));
    // The editor must open with the group just written, which checks the read back. "1" passes the
    // digit check but is no station group, while "P" in the next call already fails the digit
    // check.
    Mode(*page, 1, 1, Entry("Enter Hunt Group Number", groupText.c_str(), "1"), IDD_VALUE_ENTRY, false);
    EXPECT_EQ(boxes.LastText(), "Enter valid station group number");
    Mode(*page, 1, 1, Entry("Enter Hunt Group Number", groupText.c_str(), "P"), IDD_VALUE_ENTRY, false);
    EXPECT_EQ(boxes.LastText(), "'P' is not valid digit");
    // Digits past an int are no group, not the group their low bits make; dial characters
    // the digit check lets by make a text that is no group, not its leading digits.
    const Bytes held = Store().Get({kRingAssign, 1, kRangeFrom});
    // 4294967296 is 2 to the power of 32, so a conversion that kept 32 bits would turn the first
    // text into the valid group itself.
    for (const std::string& typed : {std::to_string(4294967296LL + group), groupText + "D", groupText + "#",
                                     groupText + "*", "#" + groupText}) {
        Mode(*page, 1, 1, Entry("Enter Hunt Group Number", groupText.c_str(), typed), IDD_VALUE_ENTRY, false);
        EXPECT_EQ(boxes.LastText(), "Enter valid station group number") << typed;
    }
    EXPECT_EQ(Store().Get({kRingAssign, 1, kRangeFrom}), held) << "a refused group reached the system";
}

TEST_P(CoRingAssignPerModel, VmibMessageTakesATrailingHashAsItsMarker) {
    auto* page = OpenWithRange();
    ASSERT_NE(page, nullptr);
    // One typed text with its outcome: either the message and marker bytes expected in the write,
    // or the text of the refusal in message_.
    struct Entered {
        const char* typed;
        bool written;
        BYTE message, marker;
        const char* message_;
    };
    // 12 as marker stands for the trailing "#", 255 for none. Empty text counts as message 0, and
    // so does "#" alone, with the marker set. 70 is the highest message and 71 is refused. "1*"
    // fails the digit check, whereas "D" passes it and is refused as a number.
    const Entered cases[] = {
        {"12#", true, 12, 12, nullptr},   {"12", true, 12, 255, nullptr},
        {"", true, 0, 255, nullptr},      {"71", false, 0, 0, "Limit Exceed"},
        {"1*", false, 0, 0, "'*' is not valid digit"},
        {"4294967308", false, 0, 0, "Limit Exceed"},  // past an int, not message 12
        // Only a trailing "#" is the marker: what is left must be a whole number, never its
        // leading digits.
        {"7D", false, 0, 0, "Limit Exceed"},          {"12#3", false, 0, 0, "Limit Exceed"},
        {"1#2#", false, 0, 0, "Limit Exceed"},        {"D", false, 0, 0, "Limit Exceed"},
        {"70#", true, 70, 12, nullptr},               {"0", true, 0, 255, nullptr},
        {"#", true, 0, 12, nullptr},
    };
    // What the next editor should show. It starts empty because nothing is stored for mode 2, and
    // it changes only with a written case: "12#" is followed by "12#", the empty text by "0".
    // After a refusal the old value must still appear.
    std::string shown;
    for (const Entered& c : cases) {
        // Taken anew for each case, because the written cases change what the system holds.
        const Bytes held = Store().Get({kRingAssign, 2, kRangeFrom});
        Mode(*page, 2, 2, Entry("Enter VMIB Message", shown, c.typed), IDD_VALUE_ENTRY, c.written);
        if (c.written) {
            // Type 2 is followed by one byte for the message and one for the marker.
            EXPECT_EQ(LastWrite(), (Bytes{0, kRangeFrom, 0, kRangeTo, 0, 2, c.message, c.marker})) << c.typed;
            shown = std::to_string(c.message) + (c.marker == 12 ? "#" : "");
        } else {
            EXPECT_EQ(boxes.LastText(), c.message_) << c.typed;
            EXPECT_EQ(Store().Get({kRingAssign, 2, kRangeFrom}), held) << c.typed << " reached the system";
        }
    }
}

// The same version for the three models, so a difference between these runs comes from the model.
INSTANTIATE_TEST_SUITE_P(SimModels, CoRingAssignPerModel,
                         ::testing::Values(RingCase{"VARO-S", "2.2Ba"}, RingCase{"VARO-M", "2.2Ba"},
                                           RingCase{"VARO-L", "2.2Ba"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

using CoRingDisplayBelow = CoRingAssignTest;

TEST_P(CoRingDisplayBelow, TheSheetAndAChoiceRefuseBelowTwoZeroBa) {
    boxes.Clear();
    // Opened through the frame and not through OpenPage, because at this version the page may not
    // come up at all.
    frame->OpenPgmWindow(kCoLine, kCategory, 145);
    Drain();
    EXPECT_EQ(boxes.LastText(), "This feature is available from 2.0Ba!!!");
    auto* sheet = Sheet(kCategory);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<C145Page*>(sheet->FindPgmPage(145));
    if (!page || !page->GetSafeHwnd()) return;  // the sheet did not show it at all
    boxes.Clear();
    DialogDriver(*page).ChooseComboIndex(kDisplayCoLine, kLine - 1);
    PumpEvents();
    // Two exclamation marks here, three when the sheet opens: the two refusals have separate texts
    // and both are compared exactly.
    EXPECT_EQ(boxes.LastText(), "This feature is available from 2.0Ba!!");
    EXPECT_TRUE(Sent(kRingDisplay).empty());
}

// The fixed name works for a single parameter; GoogleTest needs unique names, so a second version
// here would call for a name made from the parameter.
INSTANTIATE_TEST_SUITE_P(SimVersions, CoRingDisplayBelow, ::testing::Values(RingCase{"VARO-M", "2.0Az"}),
                         [](const auto&) { return std::string("Below20Ba"); });

}  // namespace
