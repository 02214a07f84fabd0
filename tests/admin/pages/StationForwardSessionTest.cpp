// The preset call forward (PGM 121) and hot/warm line (PGM 122) pages against the
// simulated system, as the operator uses them: a station or a range is chosen and read,
// a destination or a target is set through its dialog, and what reached the system is
// read back. Refusals send nothing.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/121Page.h"
#include "pages/122Page.h"
#include "pages/StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/CaldraApp.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kWriteFailed = "Can't update VARO System successfully";
constexpr const char* kStationBase = "Station Base Program";
constexpr WORD kPresetForward = 0x2217, kHotWarmLine = 0x2219;
constexpr WORD kForwarded = 101, kFrom = 100, kTo = 102;

class StationForwardTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Passes the model alone and leaves the version to the fixture, as no test here depends on a
    // version gate.
    StationForwardTest() : PageSessionFixture(GetParam()) {}

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    bool Model(const char* name) const { return std::string(GetParam()) == name; }
    // Takes any window, because it photographs dialogs as well as pages.
    void Png(CUiWnd& window, const std::string& what) {
        DialogDriver(window).SavePng(platform::ArtefactsDir() +
                                     QString::fromStdString("/caldra-" + what + "-" + GetParam() + ".png"));
    }
    // The last dialog of that template ended with this result.
    int LastResultOf(UINT templateId) const {
        // Stays -1 if no such dialog was recorded, which matches neither IDOK nor IDCANCEL. The
        // loop runs to the end on purpose, so that the latest dialog wins.
        int result = -1;
        for (const auto& r : dialogs.Records())
            if (r.templateId == templateId) result = r.result;
        return result;
    }

    // ---- PGM 121 ----

    C121Page* Open121() { return OpenPage<C121Page>(kStationBase, 2, 121, [](C121Page&) { return true; }); }

    // "Set Station Number" with station; waits for the read it sends to be answered.
    bool ChooseStation(C121Page& page, const char* station) {
        // The answer is queued before the click, because the click is what opens the dialog.
        dialogs.Expect(IDD_STATION_NUMBER, [station](DialogDriver& d) {
            EXPECT_EQ(d.Caption(), "Enter Station Number");
            d.SetText(IDC_STATION_NUMBER, station);
            d.Ok();
        });
        // Earlier reads stay in the list, so a new one is recognised by the count going up.
        const size_t before = Sent(kPresetForward).size();
        DialogDriver(page).Click(IDC_SET_FORWARD_STATION);
        // True means that a read went out and the wait dialog is closed. Callers that need the
        // reply on the page wait for ButtonsEnabled as well.
        return PumpUntil([&] { return Sent(kPresetForward).size() > before && !app->IsWaitDialogOpen(); });
    }
    // "Set Preset Station": the dialog is filled with type (-1: none chosen) and text,
    // then OK; a write it sends waits for its answer.
    void SetDestination(C121Page& page, int type, const char* text, bool writes,
                        const std::function<void(DialogDriver&)>& more = nullptr) {
        // Makes sure that a message checked afterwards belongs to this dialog and not to an
        // earlier step.
        boxes.Clear();
        dialogs.Expect(IDD_SET_DESTINATION, [=](DialogDriver& d) {
            // With -1 the type list is left untouched, which is how the missing type is tested.
            if (type >= 0) d.ChooseComboIndex(IDC_DESTINATION_TYPE, type);
            d.SetText(IDC_DESTINATION_NUMBER, text);
            // Runs after the fields are filled and before OK, the moment at which a picture shows
            // the completed dialog.
            if (more) more(d);
            d.Ok();
            // Refused: the dialog stays open for another entry.
            if (!writes) d.Cancel();
        });
        // A write brings up the communicating dialog, which needs no answer. It is announced just
        // when a write is expected, so the check on pending dialogs below also notices a write
        // that never came.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(DialogDriver(page).Click(IDC_SET_PRESET_STATION));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "the destination dialog or its write never came";
    }
    static std::vector<CString> Shown121(C121Page& page) {
        DialogDriver d(page);
        return {d.Text(IDC_FORWARD_STATION), d.Text(IDC_PRESET_TYPE), d.Text(IDC_PRESET_DESTINATION)};
    }
    // Serves as the sign that a reply has arrived, since choosing and reading a station enables
    // both buttons.
    static bool ButtonsEnabled(C121Page& page) {
        DialogDriver d(page);
        return d.IsEnabled(IDC_SET_PRESET_STATION) && d.IsEnabled(IDC_REMOVE_PRESET_FORWARD);
    }

    // ---- PGM 122 ----

    C122Page* Open122() {
        auto* page = OpenPage<C122Page>(kStationBase, 2, 122, [](C122Page&) { return true; });
        if (!page) return nullptr;
        // The range is entered through the same dialog the operator gets, so the page is returned
        // only after a real read of stations 100 to 102.
        dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
            d.SetText(IDC_RANGE_FROM, std::to_string(kFrom).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(kTo).c_str());
            d.Ok();
        });
        // Resets the start of the range so that finding kFrom there later can only come from the
        // new setting.
        page->m_from = 0;
        DialogDriver(*page).Click(IDC_HOT_WARM_RANGE_SETTING);
        if (!PumpUntil([&] { return page->m_from == kFrom && !app->IsWaitDialogOpen(); })) return nullptr;
        return page;
    }
    // The data "Setting" of kind, its dialog answered with value (none expected: nullptr).
    void SetData(C122Page& page, int kind, const char* value, const char* refusal = nullptr) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.ChooseComboIndex(IDC_HOT_WARM_KIND, kind));
        // Without a value no dialog is announced, which suits kind 0, where the button asks for
        // nothing.
        if (value) {
            // The same dialog template serves the four kinds that ask for data; caption and label
            // tell them apart.
            dialogs.Expect(IDD_STATION_NUMBER, [value, refusal](DialogDriver& dlg) {
                dlg.SetText(IDC_STATION_NUMBER, value);
                // For kinds 1 to 3 the dialog closes on OK even if the page then rejects the
                // number, so those callers pass no refusal. The text of refusal is not compared
                // here; its presence alone adds the Cancel.
                dlg.Ok();
                // The station dialog refuses an unknown station itself and stays open.
                if (refusal) dlg.Cancel();
            });
        }
        ASSERT_TRUE(d.Click(IDC_HOT_WARM_DATA_SETTING));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "kind " << kind << " opened no dialog";
    }
    static std::pair<CString, CString> Shown122(C122Page& page) {
        DialogDriver d(page);
        return {d.Text(IDC_HOT_WARM_KIND), d.Text(IDC_HOT_WARM_DATA)};
    }
    // The highest number the page accepts, also used plus one as the lowest number it must refuse.
    int HighestCoLine() const { return Model("VARO-S") ? 40 : Model("VARO-M") ? 200 : 400; }
    int HighestCoGroup() const { return Model("VARO-S") ? 24 : 72; }
};

// ---- PGM 121 ----

using PresetForwardTest = StationForwardTest;

TEST_P(PresetForwardTest, AStationIsChosenReadAndForwardedToAStationAndAHuntGroup) {
    // A stored record is the type and then the destination in two bytes, high byte first: type 1
    // with 0, 103 is shown as "Station" and "103".
    Store().Set({kPresetForward, 0, kForwarded}, {1, 0, 103});
    auto* page = Open121();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kPresetForward).empty()) << "the page read before a station was chosen";
    EXPECT_EQ(DialogDriver(*page).Text(IDC_PRESET_TYPE), "");
    // Before a station is chosen the two buttons differ: setting is disabled, removing is enabled.
    EXPECT_FALSE(DialogDriver(*page).IsEnabled(IDC_SET_PRESET_STATION));
    EXPECT_TRUE(DialogDriver(*page).IsEnabled(IDC_REMOVE_PRESET_FORWARD));
    // This page writes through its dialog and its remove button, so Apply has nothing to send.
    PressApply(2, false);
    EXPECT_TRUE(Sent(kPresetForward).empty()) << "Apply of PGM 121 sent something";

    ASSERT_TRUE(ChooseStation(*page, "101"));
    ASSERT_EQ(Sent(kPresetForward).size(), 1u);
    const SimRequest read = Sent(kPresetForward).back();
    EXPECT_EQ(read.item, 0);
    EXPECT_EQ(read.op, kSimRead);
    // The read names the station in the first two bytes and leaves the destination bytes 0.
    EXPECT_EQ(read.data, (Bytes{0, 101, 0, 0}));
    // The buttons are enabled by the reply, so the fields are compared only after this wait.
    ASSERT_TRUE(PumpUntil([&] { return ButtonsEnabled(*page); })) << "the reply never enabled the buttons";
    EXPECT_EQ(Shown121(*page), (std::vector<CString>{"101", "Station", "103"}));
    Png(*page, "pgm-121");

    SetDestination(*page, 0, "102", true,
                   [this](DialogDriver& d) { Png(*d.Dialog(), "set-destination"); });
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The type travels as the item number, one more than its index in the dialog's list: index 0
    // goes out as item 1 and index 1 as item 2.
    EXPECT_EQ(Sent(kPresetForward).back().item, 1);
    EXPECT_EQ(Sent(kPresetForward).back().op, kSimWrite);
    // The data holds the station and the destination, 101 and 102. The type is not repeated in it.
    EXPECT_EQ(Sent(kPresetForward).back().data, (Bytes{0, 101, 0, 102}));
    EXPECT_EQ(Shown121(*page), (std::vector<CString>{"101", "Station", "102"}));
    // The system puts the item number in front of the destination, which gives the stored type
    // byte 1.
    EXPECT_EQ(Store().Get({kPresetForward, 0, kForwarded}), (Bytes{1, 0, 102}));

    // A group goes out as its index from the first station group (620) on.
    SetDestination(*page, 1, "#620", true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Sent(kPresetForward).back().item, 2);
    // Counting starts at 1, so 620 is sent as 1. The leading "#" is accepted on entry but neither
    // sent nor shown.
    EXPECT_EQ(Sent(kPresetForward).back().data, (Bytes{0, 101, 0, 1}));
    EXPECT_EQ(Shown121(*page), (std::vector<CString>{"101", "Hunt", "620"}));
    EXPECT_EQ(Store().Get({kPresetForward, 0, kForwarded}), (Bytes{2, 0, 1}));

    // Reading the station again checks the other direction: the type now comes from the stored
    // byte 2 and not from what the dialog left on the page.
    ASSERT_TRUE(ChooseStation(*page, "101"));
    ASSERT_TRUE(PumpUntil([&] { return ButtonsEnabled(*page); }));
    EXPECT_EQ(DialogDriver(*page).Text(IDC_PRESET_TYPE), "Hunt") << "a reply of type 2";

    // The copy of kSuccess left by the previous write would otherwise pass for the answer to the
    // removal.
    boxes.Clear();
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(DialogDriver(*page).Click(IDC_REMOVE_PRESET_FORWARD));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const SimRequest removal = Sent(kPresetForward).back();
    // A removal uses the same item and the same data as a read; the op alone tells them apart.
    EXPECT_EQ(removal.item, 0);
    EXPECT_EQ(removal.op, kSimWrite);
    EXPECT_EQ(removal.data, (Bytes{0, 101, 0, 0}));
    // After a removal the system has taken, both buttons are disabled. A refused one leaves them
    // enabled, as the test on refused writes shows.
    EXPECT_FALSE(DialogDriver(*page).IsEnabled(IDC_SET_PRESET_STATION));
    EXPECT_FALSE(DialogDriver(*page).IsEnabled(IDC_REMOVE_PRESET_FORWARD));
    EXPECT_EQ(Store().Get({kPresetForward, 0, kForwarded}), (Bytes{0, 0, 0}));
}

TEST_P(PresetForwardTest, DestinationsTheDialogRefusesSendNothing) {
    auto* page = Open121();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ChooseStation(*page, "101"));
    ASSERT_TRUE(PumpUntil([&] { return ButtonsEnabled(*page); }));
    struct Refusal {
        int type;
        const char* text;
        const char* message;
    };
    // The groups are tried on both sides: 619 lies just below the first group, 620, and 700 lies
    // above the last. "1O2" has a letter in the middle, so reading the leading digits would give
    // 1.
    const Refusal refusals[] = {
        {0, "5000", "Enter valid station value"},
        {0, "", "Enter valid station value"},
        {1, "#700", "Enter the valid station group number!!!"},
        {1, "619", "Enter the valid station group number!!!"},
        // Texts that are no number, though their leading digits are a station or a group.
        {0, "102a", "Enter valid station value"},
        {0, "1O2", "Enter valid station value"},
        {1, "620x", "Enter the valid station group number!!!"},
        {1, "620 ", "Enter the valid station group number!!!"},
        // Without a type the write would name no destination.
        {-1, "102", kSelectDestinationType},
    };
    for (const Refusal& r : refusals) {
        // Passing false makes the helper press Cancel after OK and announce no communicating
        // dialog.
        SetDestination(*page, r.type, r.text, false);
        EXPECT_EQ(boxes.LastText(), r.message) << r.text;
        // Counts writes alone, because choosing the station has already sent a read with the same
        // code.
        EXPECT_EQ(WritesOf(kPresetForward), 0u) << r.text << " was written";
        // The Cancel can only be recorded if OK left the dialog open, so this result shows that
        // the entry was refused inside the dialog.
        EXPECT_EQ(LastResultOf(IDD_SET_DESTINATION), IDCANCEL);
    }
}

// The dialog closes with IDOK only once the system has taken the write, so the page
// never shows a destination the system refused.
TEST_P(PresetForwardTest, AWriteTheSystemRefusesLeavesThePageAsItWas) {
    Store().Set({kPresetForward, 0, kForwarded}, {1, 0, 103});
    auto* page = Open121();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ChooseStation(*page, "101"));
    ASSERT_TRUE(PumpUntil([&] { return ButtonsEnabled(*page); }));
    // The fault is set after the station was read and applies to writes of this code, so the page
    // starts from a normal reply.
    SimFaults faults;
    faults.refuseWrite = {kPresetForward};
    system.SetFaults(faults);

    SetDestination(*page, 1, "621", true);
    EXPECT_EQ(boxes.LastText(), kWriteFailed);
    // The entry was valid and did go out once; it was the system that turned it down.
    EXPECT_EQ(WritesOf(kPresetForward), 1u);
    // The helper was told to expect a write and pressed no Cancel, so this result comes from the
    // dialog itself.
    EXPECT_EQ(LastResultOf(IDD_SET_DESTINATION), IDCANCEL);
    // The page still shows the values it read, as does the store below, so the two agree after the
    // failure.
    EXPECT_EQ(Shown121(*page), (std::vector<CString>{"101", "Station", "103"}));
    EXPECT_EQ(Store().Get({kPresetForward, 0, kForwarded}), (Bytes{1, 0, 103}));

    // A refused removal leaves the buttons as they were.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(DialogDriver(*page).Click(IDC_REMOVE_PRESET_FORWARD));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kWriteFailed);
    EXPECT_TRUE(ButtonsEnabled(*page));
    EXPECT_EQ(Shown121(*page), (std::vector<CString>{"101", "Station", "103"}));
}

INSTANTIATE_TEST_SUITE_P(SimModels, PresetForwardTest, ::testing::Values("VARO-S", "VARO-M"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

// ---- PGM 122 ----

using HotWarmLineTest = StationForwardTest;

TEST_P(HotWarmLineTest, EachKindIsSetWrittenToTheRangeAndReadBack) {
    auto* page = Open122();
    ASSERT_NE(page, nullptr) << "the range was never read";
    // Nothing was seeded for the range, and such a record is shown as kind "None" with data 0.
    EXPECT_EQ(Shown122(*page), (std::pair<CString, CString>("None", "0")));
    const std::string coLine = std::to_string(HighestCoLine());
    struct Case {
        int kind;
        std::string value;
        WORD stored;
        const char* shown;
    };
    // Takes the upper limit for buttons and CO lines. On VARO-L the line is 400, sent as 1, 144
    // (256 + 144), the one value here that needs the high byte.
    const Case cases[] = {
        {1, "44", 44, "Flexible Button"},
        {2, coLine, WORD(HighestCoLine()), "CO Line"},
        {3, "1", 1, "CO Group"},
        {4, "102", 102, "Station"},
    };
    for (const Case& c : cases) {
        SetData(*page, c.kind, c.value.c_str());
        // The dialog must accept the value silently, before Apply produces the success message.
        EXPECT_EQ(boxes.Count(), 0) << c.shown << ": " << boxes.LastText();
        PressApply(2);
        EXPECT_EQ(boxes.LastText(), kSuccess) << c.shown;
        const SimRequest write = Sent(kHotWarmLine).back();
        // The kind is sent as the item number, and the data holds the range and the value. In the
        // store the kind becomes the first byte of each station's record.
        EXPECT_EQ(write.item, c.kind);
        EXPECT_EQ(write.data, (Bytes{0, BYTE(kFrom), 0, BYTE(kTo), BYTE(c.stored >> 8), BYTE(c.stored)})) << c.shown;
        const Bytes stored{BYTE(c.kind), BYTE(c.stored >> 8), BYTE(c.stored)};
        for (WORD station = kFrom; station <= kTo; ++station)
            EXPECT_EQ(Store().Get({kHotWarmLine, 0, station}), stored) << c.shown << " at " << station;
        // No case uses the value 9, so the wait below ends only when the reload has replaced this
        // text.
        DialogDriver(*page).SetText(IDC_HOT_WARM_DATA, "9");
        Reload([&] { return Shown122(*page) == std::pair<CString, CString>(c.shown, CString(c.value.c_str())); });
        if (c.kind == C122Page::kStation) Png(*page, "pgm-122");
    }

    // Kind 0 writes data 0 whatever the field shows.
    ASSERT_TRUE(DialogDriver(*page).ChooseComboIndex(IDC_HOT_WARM_KIND, 0));
    DialogDriver(*page).SetText(IDC_HOT_WARM_DATA, "77");
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Sent(kHotWarmLine).back().item, 0);
    EXPECT_EQ(Sent(kHotWarmLine).back().data, (Bytes{0, BYTE(kFrom), 0, BYTE(kTo), 0, 0}));
    // The loop left kind 4 with 102 at this station, so the three zeros must come from the last
    // write, and they show that it reached the end of the range.
    EXPECT_EQ(Store().Get({kHotWarmLine, 0, kTo}), (Bytes{0, 0, 0}));
}

TEST_P(HotWarmLineTest, TheDataSettingRefusesNumbersOutsideTheModelsLimits) {
    auto* page = Open122();
    ASSERT_NE(page, nullptr);
    // Gives the field a known value that a refused entry must leave in place.
    SetData(*page, 1, "12");
    ASSERT_EQ(Shown122(*page).second, "12");
    const std::string coLine = std::to_string(HighestCoLine()), coGroup = std::to_string(HighestCoGroup());
    struct Case {
        int kind;
        std::string value;
        const char* refusal;  // nullptr: taken
    };
    // The order matters, as each refused row is compared with the value left by the row before.
    // The number 41 is refused on VARO-S and taken on the larger models, and the last row leaves
    // 40 on every model.
    const Case cases[] = {
        {1, "45", "Enter valid flexbile button number"},
        {1, "0", "Enter valid flexbile button number"},
        {2, std::to_string(HighestCoLine() + 1), "Enter valid CO Line number"},
        {2, coLine, nullptr},
        {3, std::to_string(HighestCoGroup() + 1), "Enter valid CO Group number"},
        {3, coGroup, nullptr},
        {2, "41", Model("VARO-S") ? "Enter valid CO Line number" : nullptr},
        {2, "40", nullptr},
    };
    for (const Case& c : cases) {
        const CString before = Shown122(*page).second;
        SetData(*page, c.kind, c.value.c_str());
        if (c.refusal) {
            EXPECT_EQ(boxes.LastText(), c.refusal) << c.value;
            // A refused number must not reach the page, even though its dialog has already closed
            // with OK.
            EXPECT_EQ(Shown122(*page).second, before) << "a refused " << c.value << " changed the data";
        } else {
            EXPECT_EQ(boxes.Count(), 0) << c.value << ": " << boxes.LastText();
            EXPECT_EQ(Shown122(*page).second, CString(c.value.c_str()));
        }
    }
    // An unknown station is caught while the dialog is open, so the helper has to cancel it; the
    // text passed here just switches that on.
    SetData(*page, 4, "5000", "refused by the dialog");
    EXPECT_EQ(boxes.LastText(), "Enter valid station value");
    EXPECT_EQ(Shown122(*page).second, "40");

    // Kind 0 asks for nothing.
    SetData(*page, 0, nullptr);
    // "Setting" fills the field on the page, and sending is left to Apply, which this test never
    // presses.
    EXPECT_EQ(WritesOf(kHotWarmLine), 0u);
}

TEST_P(HotWarmLineTest, TheDataSettingAsksByKindAndModel) {
    auto* page = Open122();
    ASSERT_NE(page, nullptr);
    // The labels are compared character by character and are not spaced alike on the three models,
    // so they are listed in full and not built from the limit.
    const char* coLineLabel = Model("VARO-S")   ? "CO Line number (Range : 1 ~ 40)"
                              : Model("VARO-M") ? "CO Line number(Range : 1 ~ 200)"
                                                : "CO Line number (Range : 1 ~ 400)";
    const char* coGroupLabel = Model("VARO-S")   ? "CO Group number (Range : 1 ~ 24)"
                               : Model("VARO-M") ? "CO Group number(Rnage : 1 ~ 72)"
                                                 : "CO Group number (Range : 1 ~ 72)";
    struct Case {
        int kind;
        const char* caption;
        const char* label;
    };
    const Case cases[] = {
        {1, "Enter Flexible button number", "Flexible button number (Range : 1 ~ 44)"},
        {2, "Enter CO Line number", coLineLabel},
        {3, "Enter CO Group number", coGroupLabel},
        {4, "Enter Station Number", "Station Number"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DialogDriver(*page).ChooseComboIndex(IDC_HOT_WARM_KIND, c.kind));
        // Taking c by reference works because the dialog is answered within the same round, which
        // the check on pending dialogs confirms.
        dialogs.Expect(IDD_STATION_NUMBER, [&c](DialogDriver& d) {
            EXPECT_EQ(d.Caption(), c.caption);
            EXPECT_EQ(d.Text(IDC_INPUT_GROUP), c.label);
            // Closing without a value leaves the field as it was and brings up no message about a
            // number.
            d.Cancel();
        });
        ASSERT_TRUE(DialogDriver(*page).Click(IDC_HOT_WARM_DATA_SETTING));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << c.caption;
    }
}

TEST_P(HotWarmLineTest, ApplyRefusesWhatTheDialogCannotCatchAndSendsNothing) {
    auto* page = Open122();
    ASSERT_NE(page, nullptr);
    // A station accepted for kind 4 lies outside the CO groups' bounds.
    SetData(*page, 4, "102");
    // Changing the kind keeps the data, so 102 is now judged as a CO group, where the limit is 24
    // or 72.
    ASSERT_TRUE(DialogDriver(*page).ChooseComboIndex(IDC_HOT_WARM_KIND, 3));
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), "Limit Exceed");

    ASSERT_TRUE(DialogDriver(*page).ChooseComboIndex(IDC_HOT_WARM_KIND, 2));
    // Writing to the field directly goes round the dialog and its check, so Apply has to test the
    // limit itself.
    DialogDriver(*page).SetText(IDC_HOT_WARM_DATA, std::to_string(HighestCoLine() + 1).c_str());
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), "Limit Exceed");

    ASSERT_TRUE(DialogDriver(*page).ChooseComboIndex(IDC_HOT_WARM_KIND, 4));
    DialogDriver(*page).SetText(IDC_HOT_WARM_DATA, "5000");
    PressApply(2, false);
    // A station is looked up and not compared with bounds, hence another message than for the
    // numbered kinds.
    EXPECT_EQ(boxes.LastText(), "Enter valid station value");

    // A kind 122.dat has no record for selects nothing: no bounds to check it by.
    Store().Set({kHotWarmLine, 0, kFrom}, {7, 0, 3});
    // Waits for the data, because kind 7 has no entry that could appear in the list.
    Reload([&] { return Shown122(*page).second == "3"; });
    EXPECT_EQ(Shown122(*page).first, "");
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), kSelectIdleLineType);
    EXPECT_EQ(WritesOf(kHotWarmLine), 0u);
}

TEST_P(HotWarmLineTest, ApplyBeforeARangeWasReadSendsNothing) {
    // Opens the page directly, since Open122 would set and read a range.
    auto* page = OpenPage<C122Page>(kStationBase, 2, 122, [](C122Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kHotWarmLine).empty()) << "a read without a range";
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(Sent(kHotWarmLine).empty());
}

// PresetForwardTest and this name are aliases of one class but separate suites to gtest, so each
// has its own models. VARO-L is added here because its CO line limit, 400, differs from the 200 of
// VARO-M.
INSTANTIATE_TEST_SUITE_P(SimModels, HotWarmLineTest, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
