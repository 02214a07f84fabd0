// The flexible button page (PGM 115) against the simulated system: 48 buttons read for
// a station range, each kind of button set in the Set Flexible Button dialog and
// written at once, then read again; both sides of MPB 2.0Ba and 2.2Ba; the dialog's
// refusals.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/115Page.h"
#include "shell/CaldraApp.h"
#include "text/LanguageText.h"
#include "pages/StationIds.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using namespace flexbutton;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kCategory = "Station Base Program";
constexpr WORD kFlex = 0x220B;
// Three stations, enough to show that a write reaches the whole range. Both numbers fit in one
// byte, so the range goes out as 0, 100, 0, 102.
constexpr WORD kFrom = 100, kTo = 102;

struct FlexCase {
    const char* model;
    const char* version;
};

// Shared by the three suites below, which differ in the models and versions they run with. Hold
// seeds buttons, Open reads the range, Edit takes one row through the setting dialog, and
// LastWrite gives the request that resulted.
class FlexButtonTest : public PageSessionFixture, public ::testing::WithParamInterface<FlexCase> {
protected:
    FlexButtonTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Compares the versions as text, which orders the ones used here: "2.0Ab" < "2.0Ba" < "2.2Ba".
    // A two-digit part would break it, as "2.10" sorts before "2.2".
    bool At(const char* version) const { return std::string(GetParam().version) >= version; }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Button b (from 1) of station as the system holds it: type code, then the data.
    void Hold(int button, const Bytes& bytes, WORD station = kFrom) { Store().Set({kFlex, BYTE(button), station}, bytes); }

    // Opens the page and reads kFrom to kTo through "change".
    C115Page* Open() {
        // The page counts as open at once, because it is the range entered next that brings the
        // buttons in.
        C115Page* page = OpenPage<C115Page>(kCategory, 2, 115, [](C115Page&) { return true; });
        if (!page) return nullptr;
        // Queued before the click on "change", which opens this dialog.
        dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Station Range");
            d.SetText(IDC_RANGE_FROM, std::to_string(kFrom).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(kTo).c_str());
            d.Ok();
        });
        // The number of requests so far, so that the wait below looks for a new read and not an
        // earlier one.
        const size_t reads = Sent(kFlex).size();
        DialogDriver(*page).Click(IDC_FLEX_CHANGE);
        // The read must have been sent, the page must have taken the new range and the wait dialog
        // must be gone. If that does not happen in time the result is null, and callers assert on
        // it.
        if (!PumpUntil([&] { return Sent(kFlex).size() > reads && page->m_from == kFrom && !app->IsWaitDialogOpen(); }))
            return nullptr;
        return page;
    }
    // Column 0 of the list holds the button number, column 1 the type and column 2 the data.
    static CString Type(C115Page& page, int row) { return DialogDriver(page).ListCell(IDC_FLEX_LIST, row, 1); }
    static CString Data(C115Page& page, int row) { return DialogDriver(page).ListCell(IDC_FLEX_LIST, row, 2); }

    // "Setting" on row with the dialog answered by fill; waits for the re-read when sent.
    void Edit(C115Page& page, int row, platform::ScriptedDialogs::Filler fill, bool writes = true) {
        // Messages from an earlier edit are dropped, so that a check after this one sees only its
        // own.
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(IDC_FLEX_LIST, row));
        dialogs.Expect(IDD_SET_FLEX_BUTTON, std::move(fill));
        // An accepted button opens a second dialog while it is sent. It is expected only when
        // writes is true; left unopened, it would show up as pending at the end.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        const size_t before = Sent(kFlex).size();
        ASSERT_TRUE(d.Click(IDC_FLEX_SETTING));
        if (writes) {
            // Two more requests than before: the write and the read that follows it. Waiting for
            // just one would let the test look at the list before it was refreshed.
            ASSERT_TRUE(PumpUntil([&] { return Sent(kFlex).size() >= before + 2 && !app->IsWaitDialogOpen(); }))
                << "row " << row << ": no write and re-read";
            EXPECT_EQ(Sent(kFlex).back().op, 0) << "the write is followed by a read";
            // The re-read's 48 replies arrive after the write's answer.
            ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 0; }));
        } else {
            // There is nothing to wait for after a refusal, so pending events are run and the
            // request count must be unchanged.
            PumpEvents();
            EXPECT_EQ(Sent(kFlex).size(), before) << "row " << row << ": a refused button was sent";
        }
        EXPECT_TRUE(dialogs.Pending().empty()) << "row " << row << ": the dialog was not opened";
    }
    // The write of the last Edit.
    SimRequest LastWrite() {
        // Searched from the newest back, because the last request after an edit is the read, with
        // op 0, while writes carry 0x10. With no write at all a default request is returned; after
        // a refused edit it is still the previous write.
        const auto sent = Sent(kFlex);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->op == 0x10) return *it;
        return {};
    }
    // The type chosen, then the data, choice and text where given.
    static void Fill(DialogDriver& d, int typeIndex, const std::string& data, int choice, const std::string& text) {
        // The type comes first because it decides which of the other fields are enabled. Empty
        // strings and a negative choice leave a field as the dialog set it.
        d.ChooseComboIndex(IDC_FLEX_TYPE, typeIndex);
        if (!data.empty()) d.SetText(IDC_FLEX_DATA, data.c_str());
        if (choice >= 0) d.ChooseComboIndex(IDC_FLEX_CHOICE, choice);
        if (!text.empty()) d.SetText(IDC_FLEX_TEXT, text.c_str());
    }
    static platform::ScriptedDialogs::Filler Choose(int typeIndex, std::string data = "", int choice = -1,
                                                    std::string text = "") {
        // Captures by value, because the filler runs when the dialog opens, after Choose has
        // returned and its parameters are gone.
        return [=](DialogDriver& d) {
            Fill(d, typeIndex, data, choice, text);
            d.Ok();
        };
    }
    void Png(C115Page& page, const char* what) {
        DialogDriver(page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-115-%1-%2-%3.png")
                                                                  .arg(GetParam().model, GetParam().version, what));
    }
};

// ---- the 48 buttons read and shown ----

using FlexButtonsShown = FlexButtonTest;

TEST_P(FlexButtonsShown, EveryButtonIsShownByItsType) {
    // From 2.2Ba a feature button carries two more bytes after its code, such as a group or
    // message number.
    const bool extra = At("2.2Ba");
    // Type 5 with the station in packed decimal: 0x02, 0x01 reads as 201.
    Hold(1, {0, 5, 0x02, 0x01});
    Hold(2, extra ? Bytes{0, 6, 0, 87, 0, 5} : Bytes{0, 6, 0, 87});
    // With the extra bytes, 0xFFFF after feature 51 shows as activation and any number as that
    // message, 3 on the next button. Without them both buttons show the same text.
    Hold(3, extra ? Bytes{0, 6, 0, 51, 0xFF, 0xFF} : Bytes{0, 6, 0, 51});
    Hold(4, extra ? Bytes{0, 6, 0, 51, 0, 3} : Bytes{0, 6, 0, 51});
    Hold(5, {0, 10, 'D', 'e', 's', 'k'});
    Hold(6, {0, 13, 0, 5});
    Hold(7, {0, 14, 0, 1});
    Hold(8, {0, 1});
    Hold(9, {0, 6, 0, 11});
    Hold(10, {0, 2, 0, 7});
    // Code 99 has no name to show, so the row gives the number itself. This is also the last
    // button, which checks the end of the list.
    Hold(48, {0, 6, 0, 99});
    // The buttons must be held before this point, since opening the page reads them. They are held
    // for station 100 alone, the first of the range, and the rows are expected to show them.
    C115Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(d.ListRowCount(IDC_FLEX_LIST), 48);
    EXPECT_EQ(d.ListCell(IDC_FLEX_LIST, 0, 0), "1");
    // A row is the button number less one: button 48 is row 47. Row 10 is button 11, for which
    // nothing was held, so it must read None.
    const struct {
        int row;
        const char* type;
        const char* data;
    } rows[] = {
        {0, "Station", "201"},
        {1, "Feature", extra ? "[UCD DND] 5" : "[UCD DND]"},
        {2, "Feature", extra ? "Pre MSG Activation" : "Pre Selected Message"},
        {3, "Feature", extra ? "Pre MSG 3" : "Pre Selected Message"},
        {4, "Text", "Desk"},
        {5, "Page Zone", "Zone 5"},
        {6, "Pickup", "Directed Pickup"},
        {7, "Loop", ""},
        {8, "Feature", "Different Ring"},
        {9, "CO Line", "7"},
        {10, "None", ""},
        {47, "Feature", "99"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Type(*page, r.row), r.type) << "row " << r.row;
        EXPECT_EQ(Data(*page, r.row), r.data) << "row " << r.row;
    }
    EXPECT_TRUE(d.IsEnabled(IDC_FLEX_SETTING));
    EXPECT_EQ(d.Text(IDC_FLEX_FROM), "100");
    // One request covers all the buttons: item 0, the first and last station as big-endian words,
    // then four zero bytes where a write has its type and data.
    const SimRequest read = Sent(kFlex).back();
    EXPECT_EQ(read.item, 0);
    EXPECT_EQ(read.data, (Bytes{0, 100, 0, 102, 0, 0, 0, 0}));
    Png(*page, "buttons");
}

// Names are made of the model without "VARO-" and the version without dots, which GoogleTest does
// not allow: VARO-M with 2.0Ab becomes M20Ab.
INSTANTIATE_TEST_SUITE_P(Versions, FlexButtonsShown,
                         ::testing::Values(FlexCase{"VARO-S", "2.2Ba"}, FlexCase{"VARO-M", "2.2Ba"},
                                           FlexCase{"VARO-L", "2.2Ba"}, FlexCase{"VARO-M", "2.0Ba"},
                                           FlexCase{"VARO-M", "2.0Ab"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.model).substr(5) + info.param.version;
                             std::erase(name, '.');
                             return name;
                         });

// ---- each kind of button written, from 2.2Ba ----

using FlexButtonsWritten = FlexButtonTest;

TEST_P(FlexButtonsWritten, EachKindGoesOutWithItsRowAsItemAndShowsAfterTheReread) {
    // Taken from the logon state rather than written as a number, so that the feature 87 case uses
    // a group that is valid on the model under test.
    const int group = app->LogonState().GetFirstStationGroup();
    // Each case gives the dialog input, the type, data and extra bytes expected in the write, and
    // the texts expected after the reread. The feature field takes the code and its argument run
    // together: "5220" is code 52 with message 20, sent as extra bytes 0x00, 0x14. A feature
    // without an argument, such as 11, still sends two zero bytes.
    const struct {
        int row;
        platform::ScriptedDialogs::Filler fill;
        WORD type, data;
        Bytes extra;
        const char* shownType;
        CString shownData;
    } cases[] = {
        {0, Choose(kStation, "150"), 5, 150, {}, "Station", "150"},
        {1, Choose(kPageZone, "", 21), 13, 21, {}, "Page Zone", "Zone 21"},
        {2, Choose(kPickup, "", 2), 14, 2, {}, "Pickup", "Universal Pickup"},
        {3, Choose(kFeature, "87" + std::to_string(group)), 6, 87, {BYTE(group >> 8), BYTE(group)},
         "Feature", CString("[UCD DND] ") + FormatInt(group)},
        {4, Choose(kFeature, "5220"), 6, 52, {0x00, 0x14}, "Feature", "Set Custom Message"},
        {5, Choose(kFeature, "11"), 6, 11, {0, 0}, "Feature", "Different Ring"},
        {6, Choose(kText, "", -1, "Front Desk"), 10, 0, {'F', 'r', 'o', 'n', 't', ' ', 'D', 'e', 's', 'k'},
         "Text", "Front Desk"},
        {7, Choose(kAcdStatus), 6, 139, {0, 0}, "Feature", "ACD Status"},
        {8, Choose(kLoop), 1, 0, {}, "Loop", ""},
        {47, Choose(1, "12"), 2, 12, {}, "CO Line", "12"},
    };
    C115Page* page = Open();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        // Returns after the reread is complete, so the cells checked below come from the system
        // and not from the dialog.
        Edit(*page, c.row, c.fill);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        const SimRequest w = LastWrite();
        // The request counts buttons from 0 while the store counts them from 1, hence c.row here
        // and c.row + 1 in the lookup below.
        EXPECT_EQ(w.item, c.row);
        // Four big-endian words: first station, last station, type and data. For row 0 that is 0,
        // 100, 0, 102, 0, 5, 0, 150.
        Bytes expected{0, 100, 0, 102, BYTE(c.type >> 8), BYTE(c.type), BYTE(c.data >> 8), BYTE(c.data)};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(w.data, expected);
        // A single write must have changed the button on all three stations. Byte 1 of the held
        // record is the low byte of the type.
        for (WORD station = kFrom; station <= kTo; ++station)
            EXPECT_EQ(Store().Get({kFlex, BYTE(c.row + 1), station})[1], c.type) << station;
        EXPECT_EQ(Type(*page, c.row), c.shownType);
        EXPECT_EQ(Data(*page, c.row), c.shownData);
    }
    Png(*page, "written");
}

// The dialog's refusals keep it open and send nothing; Cancel then leaves it.
TEST_P(FlexButtonsWritten, TheDialogRefusesWhatTheButtonCannotHold) {
    // The group one below this number is used as an invalid one in the cases.
    const int group = app->LogonState().GetFirstStationGroup();
    const bool small = std::string(GetParam().model) == "VARO-S";
    const bool large = std::string(GetParam().model) == "VARO-L";
    // Several cases sit right at a limit: message 21 where 20 is accepted, and a text of 51
    // characters where 50 fit. Feature 87 alone is refused because its group is missing.
    const struct {
        int typeIndex;
        std::string data;
        std::string text;
        std::string message;
    } cases[] = {
        {kFeature, "87", "", "Enter the valid UCD group number.\n"},
        {kFeature, "5221", "", "Enter Valid Message Index.\n"},
        {kFeature, "5", "", "Enter valid data(Range : 11 ~ 97)"},
        {kFeature, "99", "", "Enter valid data(Range : 11 ~ 97)"},
        {kFeature, "87" + std::to_string(group - 1), "", "Enter Valid Station Group Number"},
        {kNotSelectable, "", "", "Select the type field!!!"},
        {kStation, "5000", "", "Enter valid station value"},
        {kStationGroup, "5", "", "Enter Valid Station Group Number"},
        {kStation, "ACD", "", "If you want to set ACD STATUS,use combo box.\n"},
        {1, "0", "", std::string("Enter valid data(Range : 1 ~ ") + (small ? "40)" : large ? "400)" : "200)")},
        {kPageZone, "", "", "Select the page zone!!!"},
        {kPickup, "", "", "Select the Pickup type!!!"},
        {kText, "", std::string(51, 'x'), "Maximum String length exceeded! (Maximum length : 50)"},
    };
    C115Page* page = Open();
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The message is checked inside the filler, while the refused dialog is still open. Cancel
        // must follow, as the refused OK does not close it.
        Edit(*page, 20, [&](DialogDriver& d) {
            Fill(d, c.typeIndex, c.data, -1, c.text);
            d.Ok();
            EXPECT_EQ(boxes.LastText(), c.message);
            d.Cancel();
        }, false);
    }

    // A type without data sends its disabled field as it stands, typed under another type:
    // one past 16 bits is refused with their range once the dialog has closed, not wrapped.
    for (const char* typed : {"99999", "-1"}) {
        SCOPED_TRACE(typed);
        Edit(*page, 20, [&](DialogDriver& d) {
            // Types the number while the station type has the field enabled; changing the type
            // then disables the field but leaves the text in it.
            Fill(d, kStation, typed, -1, "");
            d.ChooseComboIndex(IDC_FLEX_TYPE, 0);
            EXPECT_FALSE(d.IsEnabled(IDC_FLEX_DATA));
            // This OK closes the dialog, so there is no Cancel and the message is checked after
            // Edit has returned.
            d.Ok();
        }, false);
        // Cut to 16 bits, 99999 would become 34463 and -1 would become 65535. Comparing the whole
        // list also makes sure that this is the only box.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Exceed Limitation! (Range : 0 ~ 65535)"}));
    }

    // A page zone past the model's: 22 refused on VARO-S, 41 taken elsewhere.
    Edit(*page, 21, [&](DialogDriver& d) {
        // The choice index equals the zone number, as index 21 gave Zone 21 above. On VARO-S 22 is
        // past the end and is treated as no zone chosen.
        Fill(d, kPageZone, "", small ? 22 : 41, "");
        d.Ok();
        // On the larger models OK has already closed the dialog, so there is nothing left to
        // cancel.
        if (!small) return;
        EXPECT_EQ(boxes.LastText(), "Select the page zone!!!");
        d.Cancel();
    }, !small);
    // Byte 7 is the low byte of the data word, which carries the zone.
    if (!small) { EXPECT_EQ(LastWrite().data[7], 41); }
}

// The dialog with no type chosen (a row whose type is not in the file) refuses OK.
TEST_P(FlexButtonsWritten, NoTypeChosenIsRefused) {
    // Type 99 is one the page has no name for, so both the row and the type combo in the dialog
    // must be blank.
    Hold(1, {0, 99, 0, 1});
    C115Page* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Type(*page, 0), "");
    Edit(*page, 0, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_FLEX_TYPE), "");
        d.Ok();
        EXPECT_EQ(boxes.LastText(), "Select the type field!!!");
        d.Cancel();
    }, false);
}

TEST_P(FlexButtonsWritten, TheDialogInItsStates) {
    Hold(1, {0, 13, 0, 5});
    // Korean is set only while the page opens and takes its texts. It is put back before the
    // ASSERT, so a failed open cannot leave the global language changed for later tests.
    g_languageSelect = kLanguageKorean;
    C115Page* page = Open();
    g_languageSelect = kLanguageEnglish;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DialogDriver(*page).Text(1635), "키폰 ID");
    Png(*page, "ko");
    // Builds a filler that picks a type, checks which of the three fields are enabled, saves a
    // picture and cancels. An index of -1 keeps the type the dialog took from the button.
    const auto shot = [&](int typeIndex, const char* what, bool number, bool text, bool choice) {
        return [=](DialogDriver& d) {
            if (typeIndex >= 0) d.ChooseComboIndex(IDC_FLEX_TYPE, typeIndex);
            EXPECT_EQ(d.IsEnabled(IDC_FLEX_DATA), number) << what;
            EXPECT_EQ(d.IsEnabled(IDC_FLEX_TEXT), text) << what;
            EXPECT_EQ(d.IsEnabled(IDC_FLEX_CHOICE), choice) << what;
            d.SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-115-dialog-%1-%2.png").arg(GetParam().model, what));
            d.Cancel();
        };
    };
    // Row 0 was held as page zone 5, so the dialog opens on that type with only the choice
    // enabled.
    Edit(*page, 0, shot(-1, "page-zone", false, false, true), false);
    Edit(*page, 1, shot(kStation, "station", true, false, false), false);
    Edit(*page, 1, shot(kText, "text", false, true, false), false);
    // ACD status needs no input at all, so all three fields are disabled.
    Edit(*page, 1, shot(kAcdStatus, "acd", false, false, false), false);
}

// All three cases share one version, so the model letter alone makes the names unique.
INSTANTIATE_TEST_SUITE_P(Models, FlexButtonsWritten,
                         ::testing::Values(FlexCase{"VARO-S", "2.2Ba"}, FlexCase{"VARO-M", "2.2Ba"},
                                           FlexCase{"VARO-L", "2.2Ba"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- below the versions ----

using FlexButtonsOlder = FlexButtonTest;

TEST_P(FlexButtonsOlder, BelowTheExtraVersionsTheirFormsAreLeftOut) {
    // Separates the two versions of this suite: 2.0Ba can send the text of a text button, 2.0Ab
    // cannot. Both are below 2.2Ba, so the feature checks further down hold for both.
    const bool bytes = At("2.0Ba");
    C115Page* page = Open();
    ASSERT_NE(page, nullptr);
    // A text button below 2.0Ba: its text edit stays disabled, data 0 and no text go out.
    Edit(*page, 0, [&](DialogDriver& d) {
        d.ChooseComboIndex(IDC_FLEX_TYPE, kText);
        EXPECT_EQ(d.IsEnabled(IDC_FLEX_TEXT), bytes);
        // Text is entered only where the field is enabled. On 2.0Ab the button is still accepted
        // and written, as type 10 with data 0.
        if (bytes) d.SetText(IDC_FLEX_TEXT, "Hi");
        d.Ok();
    });
    EXPECT_EQ(LastWrite().data, bytes ? (Bytes{0, 100, 0, 102, 0, 10, 0, 0, 'H', 'i'}) : (Bytes{0, 100, 0, 102, 0, 10, 0, 0}));
    // Below 2.2Ba a feature is only its code, within the file's bounds, without extra bytes.
    Edit(*page, 1, Choose(kFeature, "87"));
    // Eight bytes and no group. From 2.2Ba the same input "87" is refused for lacking one.
    EXPECT_EQ(LastWrite().data, (Bytes{0, 100, 0, 102, 0, 6, 0, 87}));
    EXPECT_EQ(Data(*page, 1), "[UCD DND]");
    // ACD status is feature 139, beyond the bounds the page holds below 2.2Ba.
    Edit(*page, 2, Choose(kAcdStatus), false);
    // The filler presses OK without Cancel, so the dialog itself accepts the type; the refusal
    // comes from the page, and nothing is sent.
    EXPECT_EQ(boxes.LastText(), "Limit Exceed");
}

// The model is the same in both cases, so the version without its dot names the test: 20Ab and
// 20Ba.
INSTANTIATE_TEST_SUITE_P(Versions, FlexButtonsOlder,
                         ::testing::Values(FlexCase{"VARO-M", "2.0Ab"}, FlexCase{"VARO-M", "2.0Ba"}),
                         [](const auto& info) {
                             std::string name = info.param.version;
                             std::erase(name, '.');
                             return name;
                         });
}  // namespace
