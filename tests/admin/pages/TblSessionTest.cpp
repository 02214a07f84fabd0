// The tables of group 0x2A (PGM 227 to 230) against the simulated system of each model,
// as the operator uses them: an authorization code chosen, read, entered and deleted; a
// CCR table read and its entries set by kind and deleted, on both sides of MPB 2.2Ca;
// the executive/secretary pairs read when shown, set and removed; the DID digit
// conversion below 2.2Aa, and refused from it.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimTblHandler.h"
#include "pages/227Page.h"
#include "pages/228Page.h"
#include "pages/229Page.h"
#include "pages/230Page.h"
#include "pages/EnterDigitDlg.h"
#include "shell/CaldraApp.h"
#include "shell/LogonSession.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;
using SimTblHandler::kAuthCodes, SimTblHandler::kCcrTables, SimTblHandler::kExecSecPairs, SimTblHandler::kDidDigits;

constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
constexpr const char* kSuccess = "Update VARO System successfully";

// What differs between the models in these tests. codes is the expected length of the code list
// and also the last number selected, pairs the expected number of read requests and rows.
struct ModelCase {
    const char* model;
    const char* version;
    int codes;  // authorization codes
    int pairs;  // executive/secretary pairs
};

class TblSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    TblSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // A plain string comparison orders these versions correctly because they share one shape,
    // digit, dot, digit and two letters: "2.2Ah" sorts before "2.2Ca" and "2.2Cb" after it. A
    // version with a two-digit part would break this.
    bool NetNumbers() const { return std::string(GetParam().version) >= "2.2Ca"; }
    // True for four of the cases below; only 2.1Ab and 2.0Ba sort before "2.2Aa" and run the DID
    // conversion itself.
    bool DidMoved() const { return std::string(GetParam().version) >= "2.2Aa"; }
    // The input to SystemSpeedBins and InternalPageZones, from which the tests take their limits
    // instead of fixed numbers per model.
    int RawCategory() const { return system.Model().categoryCode; }
    // Direct access to what the simulated system holds, to seed an item or to check a write
    // without going through a page.
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Returns the whole request, since these tests also check the item number it was sent for. If
    // no write was sent it is a default request.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // The default condition is met at once, which suits PGM 227 and 228 because they read nothing
    // when shown. A page that reads on opening has to pass its own condition.
    template <class Page>
    Page* Open(int pgm, const std::function<bool(Page&)>& filled = [](Page&) { return true; }) {
        return OpenPage<Page>(kTables, kCategory, pgm, filled);
    }
    void Png(CUiWnd& wnd, const char* name) {
        DialogDriver(wnd).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(name, GetParam().model));
    }
    // -1 for an id that is missing or is not a combo box, so such a control can never match an
    // expected count.
    static int Count(DialogDriver& d, int id) {
        const auto* combo = dynamic_cast<const CComboBox*>(d.Window().GetDlgItem(id));
        return combo ? combo->GetCount() : -1;
    }
    // Presses a button of the page; dialog (0: none) is answered by fill; writes: a write
    // leaves and waits for its answer.
    void Press(CUiWnd& page, int button, UINT dialog, ScriptedDialogs::Filler fill, bool writes) {
        // The expected dialogs are queued before the click, in the order they come: first the
        // entry dialog, then the one shown during the write. Messages are cleared first, so
        // LastText afterwards belongs to this press.
        boxes.Clear();
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        // This dialog gets no filler, because nothing is typed into it; expecting it is how a
        // write is detected.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        // An expected dialog still pending means that it never opened.
        EXPECT_TRUE(dialogs.Pending().empty()) << "button " << button << ": a dialog or the write is missing";
    }
    // Presses a button that reads and waits until done.
    void Read(CUiWnd& page, int button, const std::function<bool()>& done) {
        boxes.Clear();
        ASSERT_TRUE(DialogDriver(page).Click(button));
        // done can already hold from an earlier read, as when a table with ten rows is replaced by
        // another, so the wait dialog must have closed too.
        ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && done(); })) << "the read never ended";
    }
    // The returned filler runs later and keeps only the pointer, so text must outlive it. The
    // callers pass string literals.
    static ScriptedDialogs::Filler EnterDigits(const char* text) {
        return [text](DialogDriver& d) {
            EXPECT_EQ(d.Caption(), "Enter Digit");
            d.SetText(IDC_ENTER_DIGIT, text);
            d.Ok();
        };
    }
};

// ---- PGM 227 ----

TEST_P(TblSessionTest, AuthorizationCodeIsChosenReadEnteredAndDeleted) {
    auto* page = Open<C227Page>(227);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kAuthCodes).empty()) << "nothing is read when shown";
    EXPECT_EQ(Count(d, IDC_AUTH_CODE_NUMBER), GetParam().codes);
    EXPECT_FALSE(d.IsEnabled(IDC_AUTH_ENTER_NEW_CODE));
    EXPECT_FALSE(d.IsEnabled(IDC_AUTH_DELETE_VALUE));
    boxes.Clear();
    // Pressed with no code chosen: the operator gets a message and no request leaves.
    ASSERT_TRUE(d.Click(IDC_AUTH_SELECT_CODE));
    EXPECT_EQ(boxes.LastText(), kSelectCodeIndex);
    EXPECT_TRUE(Sent(kAuthCodes).empty());

    // The last code of the model, then code 5.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_AUTH_CODE_NUMBER, GetParam().codes - 1));
    Read(*page, IDC_AUTH_SELECT_CODE, [&] { return page->CodeNumber() == GetParam().codes; });
    // The number travels in two bytes, high byte first, which matters for the larger models: code
    // 600 is sent as 0x02 0x58.
    EXPECT_EQ(Sent(kAuthCodes).back().data, (Bytes{BYTE(GetParam().codes >> 8), BYTE(GetParam().codes)}));
    // List index 4 is code 5, as the codes count from 1.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_AUTH_CODE_NUMBER, 4));
    Read(*page, IDC_AUTH_SELECT_CODE, [&] { return page->CodeNumber() == 5; });
    EXPECT_EQ(d.Text(IDC_AUTH_CODE_DIGITS), "");
    EXPECT_TRUE(d.IsEnabled(IDC_AUTH_ENTER_NEW_CODE));
    EXPECT_TRUE(d.IsEnabled(IDC_AUTH_DELETE_VALUE));

    // Refused texts send nothing.
    struct Refusal {
        const char* text;
        const char* message;
    };
    // The first two texts fail on length, four and six digits. The other three have the right
    // length of five, so only the letter in them can be the reason for the refusal.
    for (const Refusal& r : {Refusal{"1234", kAuthCodeLength}, Refusal{"123456", kAuthCodeLength},
                             Refusal{"12P45", "'P' is not valid digit"}, Refusal{"1E345", "'E' is not valid digit"},
                             Refusal{"1234D", "'D' is not valid digit"}}) {
        Press(*page, IDC_AUTH_ENTER_NEW_CODE, IDD_ENTER_DIGIT, EnterDigits(r.text), false);
        EXPECT_EQ(boxes.LastText(), r.message) << r.text;
    }
    EXPECT_EQ(WritesOf(kAuthCodes), 0u);

    Press(*page, IDC_AUTH_ENTER_NEW_CODE, IDD_ENTER_DIGIT, EnterDigits("12345"), true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Two bytes for the code number 5, then one byte per digit.
    EXPECT_EQ(LastWrite(kAuthCodes).data, (Bytes{0x00, 0x05, 1, 2, 3, 4, 5}));
    EXPECT_EQ(d.Text(IDC_AUTH_CODE_DIGITS), "12345");
    Press(*page, IDC_AUTH_ENTER_NEW_CODE, IDD_ENTER_DIGIT, [&](DialogDriver& dlg) {
        Png(*dlg.Dialog(), "227-enter-digit");
        dlg.SetText(IDC_ENTER_DIGIT, "*0#90");
        dlg.Ok();
    }, true);
    // '*' goes out as 11, '0' as 10 and '#' as 12, while 1 to 9 stand for themselves. A digit is
    // therefore never sent as 0, the value that the delete below writes.
    EXPECT_EQ(LastWrite(kAuthCodes).data, (Bytes{0x00, 0x05, 11, 10, 12, 9, 10}));

    // Read back; the buttons are disabled while the read is under way.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_AUTH_CODE_NUMBER, 0));
    // Clicked directly and not through Read, because the disabled button has to be seen before the
    // reply is pumped. Reading code 1 in between also ensures that the "*0#90" below comes from
    // the system and not from text left on the page.
    ASSERT_TRUE(d.Click(IDC_AUTH_SELECT_CODE));
    EXPECT_FALSE(d.IsEnabled(IDC_AUTH_ENTER_NEW_CODE));
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && page->CodeNumber() == 1; }));
    ASSERT_TRUE(d.ChooseComboIndex(IDC_AUTH_CODE_NUMBER, 4));
    Read(*page, IDC_AUTH_SELECT_CODE, [&] { return page->CodeNumber() == 5; });
    EXPECT_EQ(d.Text(IDC_AUTH_CODE_DIGITS), "*0#90");
    Png(*page, "227");

    Press(*page, IDC_AUTH_DELETE_VALUE, 0, nullptr, true);
    // The delete is an ordinary write for the same code number, followed by zeros.
    EXPECT_EQ(LastWrite(kAuthCodes).data, (Bytes{0x00, 0x05, 0, 0, 0, 0}));
    EXPECT_EQ(d.Text(IDC_AUTH_CODE_DIGITS), "");
    // The page already stands on code 5, so its number would say nothing about the new read; only
    // the closing of the wait dialog counts here.
    Read(*page, IDC_AUTH_SELECT_CODE, [&] { return true; });
    EXPECT_EQ(d.Text(IDC_AUTH_CODE_DIGITS), "") << "the deleted code reads empty";
}

// ---- PGM 228 ----

TEST_P(TblSessionTest, CcrEntriesOfEveryKindAreSetAndReadBack) {
    auto* page = Open<C228Page>(228);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kCcrTables).empty()) << "nothing is read when shown";
    EXPECT_EQ(Count(d, IDC_CCR_TABLE), 70);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_CCR_TABLE, 0));
    Read(*page, IDC_CCR_SELECT_TABLE, [&] { return d.ListRowCount(IDC_CCR_ENTRIES) == 10; });
    // The request's item is the table number, one more than the list index.
    EXPECT_EQ(Sent(kCcrTables).back().item, 1);
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 0, 0), "1");
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 0, 1), "Station");
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 0, 2), "201") << "0x0201 as packed decimal";
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 1, 1), "System Speed");
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 1, 2), "2000");
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 9, 1), "");

    // Every kind into table 2, entry by entry.
    const DestinationRange speed = SystemSpeedBins(RawCategory());
    const int zones = InternalPageZones(RawCategory());
    const int group = app->LogonState().GetFirstStationGroup();
    struct Entry {
        const char* kind;
        std::string data;
        // The first byte is the kind. Kinds 1 to 8 follow with a 16-bit value, high byte first,
        // while a Net Number follows with a digit count and its digits as characters.
        Bytes wire;  // after the entry number
    };
    // The kind texts must match the dialog's entries exactly, including the two spaces in "VMIB
    // Annc". The order puts kind 1 in the first row, kind 2 in the second and so on.
    std::vector<Entry> entries = {
        {"Station", "201", {1, 0x00, 0xC9}},
        {"Hunt", std::to_string(group), {2, BYTE(group >> 8), BYTE(group)}},
        {"VMIB  Annc", "5", {3, 0, 5}},
        {"VMIB Annc#", "70", {4, 0, 70}},
        {"System Speed", std::to_string(speed.low), {5, BYTE(speed.low >> 8), BYTE(speed.low)}},
        {"Internal Page", std::to_string(zones), {6, 0, BYTE(zones)}},
        {"External Page", "3", {7, 0, 3}},
        {"All Call Page", "1", {8, 0, 1}},
    };
    // Sent as kind 9, count 4 and four characters. It takes the ninth row and leaves the tenth
    // empty.
    if (NetNumbers()) entries.push_back({"Net Number", "4321", {9, 4, '4', '3', '2', '1'}});
    ASSERT_TRUE(d.ChooseComboIndex(IDC_CCR_TABLE, 1));
    Read(*page, IDC_CCR_SELECT_TABLE, [&] { return d.ListRowCount(IDC_CCR_ENTRIES) == 10; });
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // The dialog sets the entry of the selected row, so the row has to be selected before each
        // press.
        ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, int(i)));
        Press(*page, IDC_CCR_SET, IDD_SET_CCR, [&](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Set CCR Table");
            EXPECT_EQ(Count(dlg, IDC_CCR_INPUT_TYPE), NetNumbers() ? 9 : 8) << "Net Number from 2.2Ca only";
            dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, e.kind);
            dlg.SetText(IDC_CCR_DATA, e.data.c_str());
            if (i == 0) Png(*dlg.Dialog(), "228-set-ccr");
            dlg.Ok();
        }, true);
        EXPECT_EQ(boxes.LastText(), kSuccess) << e.kind;
        const SimRequest write = LastWrite(kCcrTables);
        EXPECT_EQ(write.item, 2) << e.kind;
        // The entry number counts from 1 and comes before the kind: the third entry, announcement
        // 5, is sent as 3, 3, 0, 5. A station goes out in binary, 201 as 0x00C9, unlike the packed
        // decimal seen in the reply.
        Bytes wire{BYTE(i + 1)};
        wire.insert(wire.end(), e.wire.begin(), e.wire.end());
        EXPECT_EQ(write.data, wire) << e.kind;
        // Checked before any new read: the row has to follow a successful write by itself.
        EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, int(i), 1), e.kind);
    }
    // Read back from the system: the list is rebuilt from the replies.
    Read(*page, IDC_CCR_SELECT_TABLE, [&] { return d.ListRowCount(IDC_CCR_ENTRIES) == 10; });
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, int(i), 1), entries[i].kind);
        EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, int(i), 2), entries[i].data.c_str()) << entries[i].kind;
    }
    Png(*page, "228");

    // The dialog opens on the entry's kind and value.
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 0));
    // Cancel must leave without a write, hence the false at the end of this call.
    Press(*page, IDC_CCR_SET, IDD_SET_CCR, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_CCR_INPUT_TYPE), "Station");
        EXPECT_EQ(dlg.Text(IDC_CCR_DATA), "201");
        dlg.Cancel();
    }, false);

    // Delete empties the entry: kind 0, value 0.
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 2));
    // No dialog opens for a delete. The write names entry 3 and carries the zeros.
    Press(*page, IDC_CCR_DELETE_VALUE, 0, nullptr, true);
    EXPECT_EQ(LastWrite(kCcrTables).data, (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 2, 1), "");
    EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 2, 2), "");
    // The store's key is item code, table and entry, and its value has no entry number: only the
    // kind and the two value bytes remain.
    EXPECT_EQ(Store().Get({kCcrTables, 2, 3}), (Bytes{0, 0, 0}));
}

TEST_P(TblSessionTest, CcrDialogChecksEachKindAndStaysOpen) {
    auto* page = Open<C228Page>(228);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_CCR_TABLE, 4));
    Read(*page, IDC_CCR_SELECT_TABLE, [&] { return d.ListRowCount(IDC_CCR_ENTRIES) == 10; });
    const DestinationRange speed = SystemSpeedBins(RawCategory());
    const int zones = InternalPageZones(RawCategory());
    // Builds the expected text for a range, so that the model's limits appear in it.
    const auto range = [](int low, int high) {
        return std::string(CString::Formatted("Exceed Limitation! (Range : %d ~ %d)", low, high).c_str());
    };
    struct Check {
        const char* kind;
        std::string data;
        std::string message;
    };
    // Most numbers lie one step outside their range, such as 71 for 1 to 70 or 0 for 1 to 3, so an
    // off-by-one limit shows up. The last two rows contain a character that is refused before any
    // range applies.
    const std::vector<Check> checks = {
        {"Station", "999", "Enter valid station number"},
        {"Hunt", "9999", "Enter valid station group number"},
        {"VMIB  Annc", "71", range(1, 70)},
        {"VMIB Annc#", "0", range(1, 70)},
        {"System Speed", std::to_string(speed.high + 1), range(speed.low, speed.high)},
        {"Internal Page", std::to_string(zones + 1), range(1, zones)},
        {"External Page", "4", range(1, 3)},
        {"All Call Page", "0", range(1, 3)},
        {"Station", "2#1", "'#' is not valid digit"},
        {"System Speed", "20E0", "'E' is not valid digit"},
    };
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 0));
    // All checks run inside one opening of the dialog. Each refused OK has to leave it open, or
    // the next check would have no dialog to type into.
    Press(*page, IDC_CCR_SET, IDD_SET_CCR, [&](DialogDriver& dlg) {
        // No kind: OK keeps the dialog open, without a word.
        dlg.SetText(IDC_CCR_DATA, "201");
        dlg.Ok();
        EXPECT_TRUE(dlg.Dialog()->IsWindowVisible());
        EXPECT_EQ(boxes.Count(), 0);
        for (const Check& c : checks) {
            // Cleared for each check, since two neighbouring checks can expect the same text and
            // the old message would satisfy the second.
            boxes.Clear();
            dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, c.kind);
            dlg.SetText(IDC_CCR_DATA, c.data.c_str());
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), c.message.c_str()) << c.kind << " " << c.data;
            EXPECT_TRUE(dlg.Dialog()->IsWindowVisible()) << c.kind << " " << c.data;
        }
        dlg.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kCcrTables), 0u);

    // System Speed 3500: past the VARO-S office's last bin, inside the others'.
    const bool takes3500 = 3500 >= speed.low && 3500 <= speed.high;
    Press(*page, IDC_CCR_SET, IDD_SET_CCR, [&](DialogDriver& dlg) {
        dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, "System Speed");
        dlg.SetText(IDC_CCR_DATA, "3500");
        dlg.Ok();
        if (!takes3500) {
            EXPECT_EQ(boxes.LastText(), range(speed.low, speed.high).c_str());
            // A refused value keeps the dialog open, so it has to be cancelled for the press to
            // end.
            dlg.Cancel();
        }
    }, takes3500);
    EXPECT_EQ(WritesOf(kCcrTables), takes3500 ? 1u : 0u);
    // takes3500 comes from SystemSpeedBins, the source of the limits themselves. These two checks
    // fix the result for two category codes independently of it.
    if (RawCategory() == 32) {
        EXPECT_FALSE(takes3500) << "VARO-S office";
    }
    if (RawCategory() == 16) {
        EXPECT_TRUE(takes3500) << "VARO-M office";
    }

    // Table 5 is shown; choosing 6 without reading it leaves the writes in table 5.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_CCR_TABLE, 5));
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 3));
    Press(*page, IDC_CCR_SET, IDD_SET_CCR, [](DialogDriver& dlg) {
        dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, "Station");
        dlg.SetText(IDC_CCR_DATA, "202");
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kCcrTables).item, 5) << "the table shown, not the one chosen since";
    // The fourth row of table 5 now holds kind 1 and 202, which is 0xCA. The same entry of table 6
    // must still be empty.
    EXPECT_EQ(Store().Get({kCcrTables, 5, 4}), (Bytes{1, 0x00, 0xCA}));
    EXPECT_EQ(Store().Get({kCcrTables, 6, 4}), (Bytes{0, 0, 0}));
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 3));
    Press(*page, IDC_CCR_DELETE_VALUE, 0, nullptr, true);
    EXPECT_EQ(LastWrite(kCcrTables).item, 5);
}

// A Net Number's digits go in one request, after a count byte: a text longer than the
// request carries is refused with the length message, nothing is written and the entry
// stays as the system has it.
TEST_P(TblSessionTest, CcrNetNumberLongerThanOneRequestCarriesIsRefused) {
    if (!NetNumbers()) GTEST_SKIP() << "Net Number from MPB 2.2Ca";
    auto* page = Open<C228Page>(228);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_CCR_TABLE, 2));
    Read(*page, IDC_CCR_SELECT_TABLE, [&] { return d.ListRowCount(IDC_CCR_ENTRIES) == 10; });
    // Kept before the attempts, together with the row's texts, so that system and page can both be
    // compared after each refusal.
    const Bytes stored = Store().Get({kCcrTables, 3, 1});
    const CString kind = d.ListCell(IDC_CCR_ENTRIES, 0, 1), value = d.ListCell(IDC_CCR_ENTRIES, 0, 2);
    // 56 digits would not fit the request's frame and go unsent without a word; 256 would go
    // as a count of 0, 300 as 44.
    for (const size_t length : {size_t(56), size_t(256), size_t(300)}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 0));
        Press(*page, IDC_CCR_SET, IDD_SET_CCR, [&](DialogDriver& dlg) {
            dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, "Net Number");
            dlg.SetText(IDC_CCR_DATA, std::string(length, '7').c_str());
            dlg.Ok();
        }, false);
        // The limit named in the message is the longest text accepted below.
        EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 55)");
        EXPECT_EQ(WritesOf(kCcrTables), 0u);
        EXPECT_EQ(Store().Get({kCcrTables, 3, 1}), stored);
        EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 0, 1), kind);
        EXPECT_EQ(d.ListCell(IDC_CCR_ENTRIES, 0, 2), value);
    }
    // The most one request carries goes to the system, which answers for itself (this one
    // keeps no more than 16 digits).
    const std::string most(55, '7');
    // One digit fewer than the shortest refused text, so the two together fix the limit at exactly
    // 55.
    ASSERT_TRUE(d.SelectListRow(IDC_CCR_ENTRIES, 0));
    Press(*page, IDC_CCR_SET, IDD_SET_CCR, [&](DialogDriver& dlg) {
        dlg.ChooseComboItem(IDC_CCR_INPUT_TYPE, "Net Number");
        dlg.SetText(IDC_CCR_DATA, most.c_str());
        dlg.Ok();
    }, true);
    ASSERT_EQ(WritesOf(kCcrTables), 1u) << "the longest Net Number one request carries was not sent";
    // Entry number, kind and count take three bytes before the 55 digits, 58 in all.
    EXPECT_EQ(LastWrite(kCcrTables).data.size(), 3u + most.size());
    // The request was sent, so this is the message for a write that the system refuses, not the
    // page's length message.
    EXPECT_EQ(boxes.LastText(), "Can't update VARO System successfully");
}

// ---- PGM 229 ----

TEST_P(TblSessionTest, ExecutiveSecretaryPairsAreReadSetAndRemoved) {
    const int pairs = GetParam().pairs;
    // This page reads on opening, one request per pair, so it counts as open only when every pair
    // has its row.
    auto* page = Open<C229Page>(229, [&](C229Page& p) { return DialogDriver(p).ListRowCount(IDC_EXEC_SEC_PAIRS) == pairs; });
    ASSERT_NE(page, nullptr) << "the page never showed its pairs";
    DialogDriver d(*page);
    const std::vector<SimRequest> reads = Sent(kExecSecPairs);
    // Together with the first and last item this shows that the requests run from pair 1 to the
    // model's last pair.
    ASSERT_EQ(reads.size(), size_t(pairs));
    EXPECT_EQ(reads.front().item, 1);
    EXPECT_EQ(reads.back().item, pairs);
    EXPECT_EQ(reads.front().data, (Bytes{0, 0, 0, 0})) << "a read carries two values 0";
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 0, 1), "201");
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 0, 2), "202");
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, pairs - 1, 0), std::to_string(pairs).c_str());

    // Enters a pair for one row through the dialog. writes tells Press whether the two numbers
    // should be accepted and sent.
    const auto setPair = [&](int row, const char* executive, const char* secretary, bool writes) {
        ASSERT_TRUE(d.SelectListRow(IDC_EXEC_SEC_PAIRS, row));
        Press(*page, IDC_EXEC_SEC_SETTING, IDD_EXEC_SEC_PAIR, [&](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Enter Exec/Sec Station Pair");
            EXPECT_EQ(dlg.Text(IDC_EXECUTIVE), "0");
            EXPECT_EQ(dlg.Text(IDC_SECRETARY), "0");
            dlg.SetText(IDC_EXECUTIVE, executive);
            dlg.SetText(IDC_SECRETARY, secretary);
            if (row == 1) Png(*dlg.Dialog(), "229-pair");
            dlg.Ok();
        }, writes);
    };
    // Both numbers are checked before anything is sent: the same station twice gives one message,
    // an unknown station 999 another.
    setPair(1, "203", "203", false);
    EXPECT_EQ(boxes.LastText(), kExecSecEqual);
    setPair(1, "203", "999", false);
    EXPECT_EQ(boxes.LastText(), kExecSecUnknown);
    EXPECT_EQ(WritesOf(kExecSecPairs), 0u);
    // 201 is already the executive of pair 1 with secretary 202, and is still accepted as the
    // executive of a second pair.
    setPair(1, "201", "204", true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kExecSecPairs).item, 2);
    EXPECT_EQ(LastWrite(kExecSecPairs).data, (Bytes{0x00, 0xC9, 0x00, 0xCC})) << "binary, not packed decimal";
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 1, 1), "201");
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 1, 2), "204");

    ASSERT_TRUE(d.SelectListRow(IDC_EXEC_SEC_PAIRS, 0));
    Press(*page, IDC_EXEC_SEC_REMOVE, 0, nullptr, true);
    // Removing sends 0xFFFF for both stations, not 0. The page shows such a pair as "0", here and
    // again after the reload.
    EXPECT_EQ(LastWrite(kExecSecPairs).data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 0, 1), "0");
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 0, 2), "0");

    Reload([&] { return d.ListRowCount(IDC_EXEC_SEC_PAIRS) == pairs; });
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 0, 1), "0");
    EXPECT_EQ(d.ListCell(IDC_EXEC_SEC_PAIRS, 1, 2), "204");
    Png(*page, "229");
}

// ---- PGM 230 ----

TEST_P(TblSessionTest, DidDigitConversionBelow2_2AaOrRefusedFromIt) {
    // From 2.2Aa the page opens but only refuses: opening, Reload and Apply each give the message,
    // and no request for the item may leave at any point.
    if (DidMoved()) {
        ASSERT_EQ(frame->OpenPgmWindow(kTables, kCategory, 230), 1);
        PumpEvents();
        const char* refusal = " Check PGM146! \n This feature is not available in this MPB version.";
        EXPECT_EQ(boxes.LastText(), refusal);
        // The condition is true at once because no read starts that could be waited for.
        Reload([] { return true; });
        EXPECT_EQ(boxes.LastText(), kCheckPgm146);
        PressApply(kCategory, false);
        // The complete list of messages is compared, so a second box after the refusal would fail
        // as well.
        EXPECT_EQ(BoxTexts(), std::vector<CString>{kCheckPgm146}) << "the sheet has no Apply gate: the page speaks";
        EXPECT_TRUE(Sent(kDidDigits).empty());
        return;
    }
    auto* page = Open<C230Page>(230, [](C230Page& p) { return DialogDriver(p).Text(IDC_DID_CONVERSION) == "1234"; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Sent(kDidDigits).front().data, (Bytes{0})) << "a read carries the count 0";
    EXPECT_EQ(d.Text(IDC_DID_DIGIT_COUNT), "4");
    Png(*page, "230");

    ASSERT_TRUE(d.ChooseComboItem(IDC_DID_DIGIT_COUNT, "3"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The count byte comes first and is independent of the text: choosing 3 still sends all four
    // characters of "1234".
    EXPECT_EQ(LastWrite(kDidDigits).data, (Bytes{3, 1, 2, 3, 4}));
    ASSERT_TRUE(d.ChooseComboItem(IDC_DID_DIGIT_COUNT, "Check PGM 146"));
    ASSERT_TRUE(d.SetText(IDC_DID_CONVERSION, "*0#9"));
    PressApply(kCategory);
    // The entry "Check PGM 146" is sent as count 5, and the characters are coded as in the
    // authorization codes: '*' 11, '0' 10, '#' 12.
    EXPECT_EQ(LastWrite(kDidDigits).data, (Bytes{5, 11, 10, 12, 9}));

    // One text that is too short and two of the right length with a letter that is not a digit.
    for (const auto& [text, message] : {std::pair{"12", kDidConversionRefused}, std::pair{"12D4", "'D' is not valid digit"},
                                        std::pair{"1P34", "'P' is not valid digit"}}) {
        ASSERT_TRUE(d.SetText(IDC_DID_CONVERSION, text));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), message) << text;
    }
    // Only the two accepted applies above were sent; the three refused ones added nothing.
    EXPECT_EQ(WritesOf(kDidDigits), 2u);
    // Emptied first so that "*0#9" can only come back through the reload.
    ASSERT_TRUE(d.SetText(IDC_DID_CONVERSION, ""));
    Reload([&] { return d.Text(IDC_DID_CONVERSION) == "*0#9"; });
    EXPECT_EQ(d.Text(IDC_DID_DIGIT_COUNT), "Check PGM 146");
}

TEST_P(TblSessionTest, DidCountOutsideTheListIsWrittenBackAsRead) {
    if (DidMoved()) GTEST_SKIP() << "PGM 230 is PGM 146's from 2.2Aa";
    // The first byte is the count. 7 has no entry in the list, so the page must remember it to
    // write it back.
    Store().Set({kDidDigits, 0, 0}, {7, 1, 2, 3, 4});
    auto* page = Open<C230Page>(230, [](C230Page& p) { return DialogDriver(p).Text(IDC_DID_CONVERSION) == "1234"; });
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DialogDriver(*page).Text(IDC_DID_DIGIT_COUNT), "") << "no entry stands for 7";
    // Nothing is chosen before this Apply, so the write must repeat the stored item byte for byte.
    PressApply(kCategory);
    EXPECT_EQ(LastWrite(kDidDigits).data, (Bytes{7, 1, 2, 3, 4})) << "the count read goes back as read";
}

TEST_P(TblSessionTest, DidApplyAfterARefusedReadWritesNothing) {
    if (DidMoved()) GTEST_SKIP() << "PGM 230 is PGM 146's from 2.2Aa";
    SimFaults faults;
    faults.refuseRead = {kDidDigits};
    system.SetFaults(faults);
    // The conversion text never arrives when the read is refused, so the page counts as open once
    // its request has been sent.
    auto* page = Open<C230Page>(230, [&](C230Page&) { return !Sent(kDidDigits).empty(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_FALSE(d.IsEnabled(IDC_DID_DIGIT_COUNT)) << "no reply has filled the list";
    // A valid text is entered on purpose, so that the missing read is the only reason left for
    // refusing the Apply.
    ASSERT_TRUE(d.SetText(IDC_DID_CONVERSION, "1234"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Read the data from the VARO System first.");
    EXPECT_EQ(WritesOf(kDidDigits), 0u);
}

// The versions lie on both sides of the gates at 2.2Aa and 2.2Ca: two below the first, one between
// them and three from the second on. Each model also brings its own numbers of codes and pairs.
INSTANTIATE_TEST_SUITE_P(SimModels, TblSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", "2.2Ca", 164, 12}, ModelCase{"VARO-M", "2.1Ab", 600, 36},
                                           ModelCase{"VARO-L", "2.2Fb", 1000, 36},
                                           ModelCase{"VARO-S-Hotel", "2.0Ba", 128, 6},
                                           ModelCase{"VARO-M-Hotel", "2.2Ah", 300, 18},
                                           ModelCase{"VARO-L-Hotel", "2.2Cb", 1000, 24}),
                         [](const auto& info) {
                             // Drops the leading "VARO-" and replaces the remaining hyphens, which
                             // GoogleTest does not accept in names: VARO-S-Hotel becomes S_Hotel.
                             std::string name = std::string(info.param.model).substr(5);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
