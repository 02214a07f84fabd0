// The CO line attribute pages (PGM 141 to 143) against the simulated system, as the
// operator uses them: a CO line range is chosen, the page reads it, a cell of each
// editor kind is changed, Apply writes the column to every line of the range and
// Reload shows what the system now holds. The rows a version lacks are gated on both
// sides.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/141Page.h"
#include "shell/CaldraApp.h"
#include "shell/SetStatusDlg.h"
#include "ui/ListCtrl.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";
constexpr const char* kCoLine = "CO Line Base Program";
constexpr int kCategory = 3;
// One code for each page: 141 uses kAttributes1, 142 kAttributes2 and 143 kIsdn.
constexpr WORD kAttributes1 = 0x2305, kAttributes2 = 0x2307, kIsdn = 0x2309;
// Three lines, so that there is one strictly inside the range. Both ends must stay below 256,
// because RangeThen puts them into single bytes with a fixed 0 as high byte.
constexpr WORD kFrom = 5, kTo = 7;

struct CoLineCase {
    const char* model;
    const char* version;
};

// The range as the requests carry it, then the values.
Bytes RangeThen(const Bytes& values) {
    // The same layout for all three pages: 0, 5, 0, 7 and then one set of values, which the system
    // applies to each line of the range.
    Bytes data{0, kFrom, 0, kTo};
    data.insert(data.end(), values.begin(), values.end());
    return data;
}
// 16-bit values as the system keeps them, then the characters of a name.
Bytes WordsThen(std::initializer_list<int> words, const std::string& name = "") {
    // High byte first, so 300 becomes 1, 44. The name follows with neither length nor terminator:
    // only the number of words tells where it begins.
    Bytes bytes;
    for (int w : words) bytes.insert(bytes.end(), {BYTE(w >> 8), BYTE(w)});
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

// Shared by two suites under different aliases: CoLinePagesPerModel runs the pages on the three
// models at one version, CoLinePagesPerVersion runs one model across the version limits. The tests
// fill the store, open a page with the range 5 to 7, edit rows and press Apply, then compare the
// request, the stored lines and the reloaded list.
class CoLinePagesTest : public PageSessionFixture, public ::testing::WithParamInterface<CoLineCase> {
protected:
    CoLinePagesTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Compares as text, which is right only while the versions keep one form: "2.0Bz" is below
    // "2.2Aa" because the third character decides.
    bool At(const char* version) const { return std::string(GetParam().version) >= version; }
    bool Small() const { return std::string(GetParam().model) == "VARO-S"; }

    // Opens the page, which reads nothing yet, and reads kFrom to kTo through its
    // range "Setting".
    template <class Page>
    Page* OpenWithRange(int pgm) {
        // The base class name is required: this member hides the fixture's function of the same
        // name, and an unqualified call would look here first.
        return PageSessionFixture::OpenWithRange<Page>(kCoLine, kCategory, pgm, IDD_CO_LINE_RANGE,
                                                       "Enter CO Line Range", kFrom, kTo);
    }

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    Bytes StoredAt(WORD code, WORD line) { return Store().Get({code, 0, line}); }
    // Takes the newest write and passes over reads; an empty result means that nothing was
    // written.
    Bytes LastWrite(WORD code) {
        const std::vector<SimRequest> sent = Sent(code);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return r->data;
        return {};
    }

    // Checks the list after a reload against the texts expected from the stored values. Each value
    // cell is first overwritten with "?", because after an Apply the list usually shows these
    // texts already and the wait would end before the new reply.
    void Reloaded(CAttributeListPage& page, const std::vector<CString>& expected) {
        for (int row = 0; row < int(expected.size()); ++row)
            page.GetControl<CListCtrl>(kAttributeList)->SetItemText(row, 1, "?");
        Reload([&] { return Statuses(page) == expected; });
        // Compared once more after the wait, so that a list that never matched is reported row by
        // row.
        EXPECT_EQ(Statuses(page), expected);
    }
    void Png(CAttributeListPage& page, const char* pgm) {
        const QString name = QString("/caldra-pgm-%1-%2-%3.png").arg(pgm, GetParam().model, GetParam().version);
        DialogDriver(page).SavePng(platform::ArtefactsDir() + name);
    }
};

// ---- the pages as the operator uses them, on every model ----

using CoLinePagesPerModel = CoLinePagesTest;

TEST_P(CoLinePagesPerModel, Attributes1AreReadEditedWrittenToTheRangeAndReloaded) {
    Store().Set({kAttributes1, 0, kFrom}, {3, 1, 1, 1, 0, 0, 1, 0, 1, 4});
    Store().Set({kAttributes1, 0, kTo + 1}, Bytes(10, 9));
    auto* page = OpenWithRange<C141Page>(141);
    ASSERT_NE(page, nullptr) << "the range was never read";
    EXPECT_EQ(Statuses(*page),
              (std::vector<CString>{"3", "DID", "ON", "POL", "CO", "PULSE", "GROUND", "OFF", "ON", "4"}));
    Png(*page, "141");

    EditRow(*page, 0, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "25"));
    EXPECT_EQ(boxes.LastText(), "Limit exceed") << "the CO group is 1 to 24";
    EditRow(*page, 0, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "12"));
    // The second argument of Pick is the text that the row shows at that moment, the first the
    // position to choose: position 3 turns DID into ISDN.
    EditRow(*page, 1, IDD_SET_STATUS, Pick(3, "DID"));
    EditRow(*page, 2, IDD_SET_ON_OFF, Choose(IDC_CHOICE_SECOND));
    // Position and code differ in this row: position 1 is LOOP, which is written as 0. Rows 5 and
    // 6 are alike, with DTMF at position 0 written as 1 and LOOP at position 1 written as 0. A
    // page that sent the position would fail here.
    EditRow(*page, 3, IDD_SET_STATUS, Pick(1, "POL"));
    EditRow(*page, 5, IDD_SET_STATUS, Pick(0, "PULSE"));
    EditRow(*page, 6, IDD_SET_STATUS, Pick(1, "GROUND"));
    EditRow(*page, 9, IDD_SET_STATUS, [this](DialogDriver& d) {
        auto* dlg = dynamic_cast<CSetStatusDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        // The size of the list depends on the model, so position 5, chosen next, is the last one
        // on VARO-S.
        EXPECT_EQ(dlg->m_items.GetSize(), Small() ? 6 : 16) << "receive gain levels of the model";
        EXPECT_EQ(d.Text(IDC_STATUS_LIST), "") << "nothing preselected";
        d.ChooseComboIndex(IDC_STATUS_LIST, 5);
        d.Ok();
    });
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // "LOOP" 0 and "DTMF" 1, though the station pages code them otherwise.
    const Bytes written{12, 3, 0, 0, 0, 1, 0, 0, 1, 5};
    EXPECT_EQ(LastWrite(kAttributes1), RangeThen(written));
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kAttributes1, line), written) << line;
    EXPECT_EQ(StoredAt(kAttributes1, kTo + 1), Bytes(10, 9)) << "beyond the range";
    Reloaded(*page, {"12", "ISDN", "OFF", "LOOP", "CO", "DTMF", "LOOP", "OFF", "ON", "5"});
}

TEST_P(CoLinePagesPerModel, Attributes2CarryTheWordValuesThenTheName) {
    // Fourteen words for rows 0 to 13, then the name for row 14. Values such as 450 do not fit one
    // byte, which is why this page uses words.
    Store().Set({kAttributes2, 0, kFrom}, WordsThen({1, 2, 0, 120, 1, 1, 0, 1, 0, 1, 5, 10, 1, 450}, "TRUNK"));
    auto* page = OpenWithRange<C142Page>(142);
    ASSERT_NE(page, nullptr);
    std::vector<CString> shown{"ON",  "300 ms", "OFF", "120", "RING 2", "YES", "NO",   "YES",
                               "NO",  "YES",    "5",   "10",  "LONG",   "450", "TRUNK"};
    EXPECT_EQ(Statuses(*page), shown);
    Png(*page, "142");

    // Position 4 is "1000 ms" and is also written as 4, while in row 5 position 1 is NO and is
    // written as 0.
    EditRow(*page, 1, IDD_SET_STATUS, Pick(4, "300 ms"));
    // The limit is tried from both sides: 301 is refused, and 300, entered next, is taken and
    // later written as 1, 44.
    EditRow(*page, 3, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "301"));
    EXPECT_EQ(boxes.LastText(), "Limit exceed") << "the hold timer is 0 to 300";
    EditRow(*page, 3, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "300"));
    EditRow(*page, 5, IDD_SET_STATUS, Pick(1, "YES"));
    EditRow(*page, 12, IDD_SET_LONG_SHORT, Choose(IDC_CHOICE_SECOND));
    EditRow(*page, 13, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "600"));
    EditRow(*page, 14, IDD_VALUE_ENTRY, [](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Character");
        EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Character(Max character : 12)");
        EXPECT_EQ(d.Text(IDC_STATION_NUMBER), "") << "the entry starts empty";
        // Thirteen characters, one more than allowed. The dialog accepts them, the message
        // follows, and the cell keeps the old name.
        d.SetText(IDC_STATION_NUMBER, "ABCDEFGHIJKLM");
        d.Ok();
    });
    EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 12)");
    EXPECT_EQ(Statuses(*page)[14], "TRUNK") << "a refused name replaced the old one";
    EditRow(*page, 14, IDD_VALUE_ENTRY, Type(IDC_STATION_NUMBER, "LINE 7"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);

    const Bytes written = WordsThen({1, 4, 0, 300, 1, 0, 0, 1, 0, 1, 5, 10, 0, 600}, "LINE 7");
    EXPECT_EQ(LastWrite(kAttributes2), RangeThen(written)) << "14 words, then one byte per character";
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kAttributes2, line), written) << line;
    // Only the edited rows change in the expectation; the other ten must come back just as they
    // were first shown.
    shown[1] = "1000 ms", shown[3] = "300", shown[5] = "NO", shown[12] = "SHORT", shown[13] = "600",
    shown[14] = "LINE 7";
    Reloaded(*page, shown);
}

TEST_P(CoLinePagesPerModel, IsdnAttributesTakeUnassignedNumbersAndTheIsdnWords) {
    // In rows 0 and 1 the code 255 stands for "Not Assigned". Rows 7 and 8 both show "NOT USED"
    // but from different codes, 2 and 5, so the text alone cannot tell which code to write.
    Store().Set({kIsdn, 0, kFrom}, {255, 17, 2, 8, 10, 1, 1, 2, 5, 1});
    auto* page = OpenWithRange<C143Page>(143);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Statuses(*page), (std::vector<CString>{"Not Assigned", "17", "NATIONAL", "8", "10", "ON", "ORI",
                                                     "NOT USED", "NOT USED", "ENABLE"}));
    Png(*page, "143");

    // Builds a filler that first checks the number offered and then types a new one. It captures
    // only the pointers, which is enough because the callers pass string literals.
    const auto number = [](const char* shown, const char* typed) {
        return [shown, typed](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Number");
            EXPECT_EQ(d.Text(IDC_STATION_NUMBER), shown) << "the cell's number, empty for Not Assigned";
            d.SetText(IDC_STATION_NUMBER, typed);
            d.Ok();
        };
    };
    // A refused entry leaves the cell unassigned, so the next two openings of the dialog again
    // start empty.
    EditRow(*page, 0, IDD_VALUE_ENTRY, number("", "50"));
    EXPECT_EQ(boxes.LastText(), "Limit exceed") << "the calling number index is 0 to 49";
    EditRow(*page, 0, IDD_VALUE_ENTRY, number("", "1#"));
    EXPECT_EQ(boxes.LastText(), "'#' is not valid digit");
    EXPECT_EQ(Statuses(*page)[0], "Not Assigned");
    EditRow(*page, 0, IDD_VALUE_ENTRY, number("", "12"));
    // Clearing the number is the way back to "Not Assigned", which is written as 255.
    EditRow(*page, 1, IDD_VALUE_ENTRY, number("17", ""));
    EXPECT_EQ(Statuses(*page)[1], "Not Assigned") << "an empty entry";
    // Position 4 is SUBSCRIBER, written as 4. In row 6 position 0 is CFW, written as 0 where ORI
    // was 1.
    EditRow(*page, 2, IDD_SET_STATUS, Pick(4, "NATIONAL"));
    EditRow(*page, 6, IDD_SET_STATUS, Pick(0, "ORI"));
    EditRow(*page, 8, IDD_SET_STATUS, [](DialogDriver& d) {
        auto* dlg = dynamic_cast<CSetStatusDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_items.GetSize(), 8) << "the names of 143_2.dat";
        d.ChooseComboIndex(IDC_STATUS_LIST, 3);
        d.Ok();
    });
    EXPECT_EQ(Statuses(*page)[8], "DATA");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Row 7 was left showing "NOT USED": it goes back as the 2 it was read as.
    const Bytes written{12, 255, 4, 8, 10, 1, 0, 2, 3, 1};
    EXPECT_EQ(LastWrite(kIsdn), RangeThen(written));
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kIsdn, line), written) << line;
    Reloaded(*page, {"12", "Not Assigned", "SUBSCRIBER", "8", "10", "ON", "CFW", "NOT USED", "DATA", "ENABLE"});
}

// Codes no word or record stands for show as a number or an empty cell, and an
// untouched cell goes back with the code it was read as.
TEST_P(CoLinePagesPerModel, UntouchedCellsGoBackWithTheCodesRead) {
    Store().Set({kAttributes1, 0, kFrom}, {3, 9, 1, 1, 0, 0, 1, 0, 1, 4});
    // 0x0107 is 263 and 300 is 0x012C. Both have a high byte that is not zero, so a page that kept
    // only the low byte would return 7 and 44.
    Store().Set({kAttributes2, 0, kFrom}, WordsThen({0, 0x0107, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "X"));
    Store().Set({kIsdn, 0, kFrom}, {0, 0, 77, 0, 0, 0, 6, 9, 0, 3});
    auto* page141 = OpenWithRange<C141Page>(141);
    ASSERT_NE(page141, nullptr);
    EXPECT_EQ(Statuses(*page141)[1], "") << "141_1.dat has no record valued 9";
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(kAttributes1, kTo)[1], 9);

    auto* page142 = OpenWithRange<C142Page>(142);
    ASSERT_NE(page142, nullptr);
    EXPECT_EQ(Statuses(*page142)[1], "");
    EXPECT_EQ(Statuses(*page142)[4], "");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const Bytes words = StoredAt(kAttributes2, kTo);
    ASSERT_GE(words.size(), 10u);
    // Word n lies at bytes 2n and 2n + 1, so these four bytes are word 1, the flash timer, and
    // word 4, the ring type.
    EXPECT_EQ((Bytes{words[2], words[3], words[8], words[9]}), (Bytes{0x01, 0x07, 0x01, 0x2C}))
        << "the flash timer and ring type codes read, all 16 bits";

    auto* page143 = OpenWithRange<C143Page>(143);
    ASSERT_NE(page143, nullptr);
    const auto shown143 = Statuses(*page143);
    // The unknown codes are displayed in two ways: 77 in row 2 leaves the cell empty, while 6, 9
    // and 3 in rows 6, 7 and 9 appear as numbers. All of them must survive Apply unchanged.
    EXPECT_EQ(shown143[2], "");
    EXPECT_EQ(shown143[6], "6");
    EXPECT_EQ(shown143[7], "9") << "a code above 7 shows as its number";
    EXPECT_EQ(shown143[8], "UNKNOWN") << "and row 8 its own element";
    EXPECT_EQ(shown143[9], "3");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(kIsdn, kTo), (Bytes{0, 0, 77, 0, 0, 0, 6, 9, 0, 3}));
}

// A number typed where 143.dat gives no bounds (a redirection code shown as its number)
// must still fit its byte: past it Apply is refused with the byte's range, nothing written.
TEST_P(CoLinePagesPerModel, IsdnAttributesRefuseANumberPastItsByte) {
    // Code 6 has no word in row 6, so the row shows the number and is edited through the numeric
    // dialog, not through a list.
    Store().Set({kIsdn, 0, kFrom}, {0, 0, 0, 0, 0, 0, 6, 0, 0, 0});
    auto* page = OpenWithRange<C143Page>(143);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Statuses(*page)[6], "6");
    // Cut to a byte these would become 44, 0 and 255, all of which look like valid codes.
    for (const char* typed : {"300", "256", "-1"}) {
        SCOPED_TRACE(typed);
        EditRow(*page, 6, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, typed));
        ASSERT_EQ(Statuses(*page)[6], typed) << "the row has no bounds";
        PressApply(kCategory, false);
        // The complete list of messages is compared, so a further message, such as one about the
        // limit of the row, would fail too.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Exceed Limitation! (Range : 0 ~ 255)"}));
        EXPECT_EQ(WritesOf(kIsdn), 0u) << "written cut to a byte";
    }
    // The highest value that fits is still accepted, and the page can be applied again after the
    // refusals.
    EditRow(*page, 6, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "255"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(kIsdn, kTo)[6], 255);
}

// Nothing is read when the tab is shown, and Apply needs a range the system has shown;
// a write the system refuses leaves its lines as they were.
TEST_P(CoLinePagesPerModel, ApplyBeforeARangeSendsNothingAndARefusedWriteChangesNothing) {
    // There is nothing to wait for, as the page reads only once it has a range.
    auto* page = OpenPage<C143Page>(kCoLine, kCategory, 143, [](C143Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kIsdn).empty()) << "a read without a range";
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kIsdn), 0u);

    Store().Set({kIsdn, 0, kFrom}, {1, 2, 0, 3, 4, 0, 0, 0, 0, 0});
    // The page already open is used again, and the pointer from above remains valid.
    ASSERT_EQ(OpenWithRange<C143Page>(143), page);
    EditRow(*page, 5, IDD_SET_ON_OFF, Choose(IDC_CHOICE_FIRST));
    // The fault is set after the range has been read and affects writes alone, so Apply gets past
    // the page's own checks and is refused by the system.
    SimFaults faults;
    faults.refuseWrite = {kIsdn};
    system.SetFaults(faults);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kFailure);
    // Exactly one request: it was sent and refused, and the page did not try again.
    EXPECT_EQ(WritesOf(kIsdn), 1u);
    EXPECT_EQ(StoredAt(kIsdn, kFrom), (Bytes{1, 2, 0, 3, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Statuses(*page)[5], "ON") << "the list keeps its edited texts";
}

// The version is the same for all three, so the letter after "VARO-" is enough for a unique name.
INSTANTIATE_TEST_SUITE_P(SimModels, CoLinePagesPerModel,
                         ::testing::Values(CoLineCase{"VARO-S", "2.2Fb"}, CoLineCase{"VARO-M", "2.2Fb"},
                                           CoLineCase{"VARO-L", "2.2Fb"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- the version gates, on both sides ----

using CoLinePagesPerVersion = CoLinePagesTest;

TEST_P(CoLinePagesPerVersion, Attributes1HaveTheGainLevelFrom20Ba) {
    // Row 9 holds 7, a value other than 0, so that a version without the gain level visibly writes
    // something else than was stored.
    Store().Set({kAttributes1, 0, kFrom}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 7});
    auto* page = OpenWithRange<C141Page>(141);
    ASSERT_NE(page, nullptr);
    const auto shown = Statuses(*page);
    EXPECT_EQ(shown[8], "ON");
    EXPECT_EQ(shown[9], At("2.0Ba") ? "7" : "N/A");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The request has ten values in each version; a row that the version lacks is still sent, as
    // 0, so the length does not change.
    EXPECT_EQ(LastWrite(kAttributes1), RangeThen({1, 1, 1, 1, 1, 1, 1, 1, 1, BYTE(At("2.0Ba") ? 7 : 0)}))
        << "\"N/A\" goes as 0";
}

// The word values stored: row 12 SHORT/LONG 1, row 13 the release guard timer 9.
// Below 2.2Fb the system sends thirteen words, so below 2.0As the thirteenth is no
// part of the name.
TEST_P(CoLinePagesPerVersion, Attributes2HaveTheFlashLengthFrom20AsAndTheGuardTimerFrom22Fb) {
    Store().Set({kAttributes2, 0, kFrom}, WordsThen({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9}, "AB"));
    auto* page = OpenWithRange<C142Page>(142);
    ASSERT_NE(page, nullptr);
    const auto shown = Statuses(*page);
    EXPECT_EQ(shown[11], "1");
    // The two rows have separate limits: at 2.0Az the flash length is shown while the guard timer
    // is still "N/A".
    EXPECT_EQ(shown[12], At("2.0As") ? "LONG" : "N/A");
    EXPECT_EQ(shown[13], At("2.2Fb") ? "9" : "N/A");
    EXPECT_EQ(shown[14], "AB") << "the name";

    if (At("2.2Fb")) {
        EditRow(*page, 13, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "601"));
        EXPECT_EQ(boxes.LastText(), "Limit exceed");
        EditRow(*page, 13, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "42"));
    } else {
        // The 0 in place of a dialog means that none may open; the row answers with its message
        // and stays as it is.
        EditRow(*page, 13, 0);
        EXPECT_EQ(boxes.LastText(), "This field can be used from MPB 2.2Fb.");
        EXPECT_EQ(Statuses(*page)[13], "N/A");
    }
    EditRow(*page, 14, IDD_VALUE_ENTRY, Type(IDC_STATION_NUMBER, "XY"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);

    // Below 2.0As row 12 shows "N/A" and goes as 0, but the word is still sent. Only the guard
    // timer's word is left out, so the name follows 14 words from 2.2Fb and 13 below.
    const int row12 = At("2.0As") ? 1 : 0;
    const Bytes written = At("2.2Fb") ? WordsThen({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, row12, 42}, "XY")
                                      : WordsThen({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, row12}, "XY");
    EXPECT_EQ(LastWrite(kAttributes2), RangeThen(written)) << "the word values this version keeps, then the name";
    auto reloaded = shown;
    reloaded[12] = At("2.0As") ? "LONG" : "N/A";
    if (At("2.2Fb")) reloaded[13] = "42";
    reloaded[14] = "XY";
    // Also proves the position of the name: had it been written one word off, it would come back
    // with extra or missing characters.
    Reloaded(*page, reloaded);
}

TEST_P(CoLinePagesPerVersion, IsdnAttributesHaveTheLastThreeRowsFrom22Aa) {
    Store().Set({kIsdn, 0, kFrom}, {3, 4, 1, 5, 6, 1, 1, 3, 2, 1});
    auto* page = OpenWithRange<C143Page>(143);
    ASSERT_NE(page, nullptr);
    const auto shown = Statuses(*page);
    EXPECT_EQ(shown[6], "ORI");
    EXPECT_EQ(shown[7], At("2.2Aa") ? "DATA" : "Not Available");
    // Rows 7 and 8 are marked as not available, while row 9 stays empty in the newly opened page.
    EXPECT_EQ(shown[8], At("2.2Aa") ? "NOT USED" : "Not Available");
    EXPECT_EQ(shown[9], At("2.2Aa") ? "ENABLE" : "") << "below 2.2Aa the cell keeps what it showed";
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Below 2.2Aa the last three codes go as 0 although the system held 3, 2 and 1; the number of
    // values remains ten.
    const Bytes tail = At("2.2Aa") ? Bytes{3, 2, 1} : Bytes{0, 0, 0};
    Bytes written{3, 4, 1, 5, 6, 1, 1};
    written.insert(written.end(), tail.begin(), tail.end());
    EXPECT_EQ(LastWrite(kIsdn), RangeThen(written));
}

INSTANTIATE_TEST_SUITE_P(SimVersions, CoLinePagesPerVersion,
                         ::testing::Values(CoLineCase{"VARO-M", "2.0Ab"}, CoLineCase{"VARO-M", "2.0Az"},
                                           CoLineCase{"VARO-M", "2.0Bz"}, CoLineCase{"VARO-M", "2.2Aa"},
                                           CoLineCase{"VARO-M", "2.2Fa"}, CoLineCase{"VARO-M", "2.2Fb"}),
                         [](const auto& info) {
                             std::string v = info.param.version;
                             // Drops the dot, which a GoogleTest name may not contain: "2.0Ab"
                             // becomes "20Ab".
                             return v.substr(0, 1) + v.substr(2);
                         });

}  // namespace
