// PGM 231, the flexible DID table, against the simulated system of each model on both
// sides of MPB 2.0Ba, as the operator uses it: an entry chosen and read with "Get Data",
// each kind of destination written by Apply and read back, the checks of each kind by
// model, a kind the lists lack written back as read, a refused first half that stops the
// write, and the whole table initialised and deleted after the question.
#include <functional>
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimTblHandler.h"
#include "pages/231Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using SimTblHandler::kFlexDid;

constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";
// The four references follow the table's order: day, night, weekend, reroute. Expected records and
// rounds are listed in that order too and paired with kFlexDidDestinations by position, so
// reordering the table breaks these tests.
constexpr const FlexDidDestination& kDay = kFlexDidDestinations[0];
constexpr const FlexDidDestination& kNight = kFlexDidDestinations[1];
constexpr const FlexDidDestination& kWeekend = kFlexDidDestinations[2];
constexpr const FlexDidDestination& kReroute = kFlexDidDestinations[3];

// A destination as it travels from 2.0Ba: the kind and 8 bytes.
Bytes Wire(BYTE kind, WORD value = 0) {
    // The value goes high byte first into the first two of the 8 bytes and the rest stay zero.
    // Wire(1, 0x0929), station 2345, gives 01 09 29 and six zeros.
    Bytes wire(9, 0);
    wire[0] = kind;
    wire[1] = HIBYTE(value);
    wire[2] = LOBYTE(value);
    return wire;
}

std::string RangeMessage(int low, int high) {
    return CString::Formatted("Exceed Limitation! (Range : %d ~ %d)", low, high).c_str();
}

// One model and system version to simulate. The version decides which record layout a test
// expects, the model decides the ranges.
struct FlexDidCase {
    const char* model;
    const char* version;
};

class FlexDidSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<FlexDidCase> {
protected:
    FlexDidSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Whether the entry travels in two halves, a destination as a kind and 8 bytes.
    bool Halves() const { return std::string(GetParam().version) >= kFlexDidLayoutVersion; }
    // The code that SystemSpeedBins and InternalPageZones take to give the model's ranges.
    int RawCategory() const { return system.Model().categoryCode; }
    // Items are keyed by table, item and entry index. The tests fill and read item 1 (day, night,
    // weekend) and item 2 (reroute, name) on every version, so the store keeps the two halves even
    // where the entry travels as one record.
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }

    // The condition holds at once because this page sends no read when shown, so there is no reply
    // to wait for.
    C231Page* Open() { return OpenPage<C231Page>(kTables, kCategory, 231, [](C231Page&) { return true; }); }

    // Covers every write to the table since the session began, in the order sent. A test that
    // needs only the writes of one step compares counts taken before and after, or takes the last
    // ones through LastEntryWrites.
    std::vector<SimRequest> Writes() const {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Sent(kFlexDid))
            if (r.op == kSimWrite) writes.push_back(r);
        return writes;
    }
    // Counts the boxes with exactly this text since the last boxes.Clear(). GetData and Apply
    // clear first, so after either of them the count belongs to that step alone.
    int Boxes(const char* text) const {
        int n = 0;
        for (const platform::MessageBoxRecord& r : boxes.Records()) n += r.text == text;
        return n;
    }
    // The file name carries model and version, so the runs of the different parameters don't
    // overwrite each other's pictures.
    void Png(C231Page& page, const char* name) {
        DialogDriver(page).SavePng(platform::ArtefactsDir() +
                                   QString("/caldra-pgm-231-%1-%2-%3.png").arg(name, GetParam().model, GetParam().version));
    }

    // "Get Data" on the entry, until every reply has been shown.
    void GetData(C231Page& page, int index) {
        DialogDriver d(page);
        ASSERT_TRUE(d.ChooseComboIndex(IDC_FLEX_DID_INDEX, index));
        // The count before the click tells the new request from earlier ones. Without it the wait
        // below could end at once on a request that an earlier step sent.
        const size_t before = Sent(kFlexDid).size();
        boxes.Clear();
        ASSERT_TRUE(d.Click(IDC_FLEX_DID_GET_DATA));
        ASSERT_TRUE(PumpUntil([&] { return Sent(kFlexDid).size() > before && !app->IsWaitDialogOpen(); }))
            << "the read never ended";
        Drain();
    }
    // Apply, with the writes that wait for their answers; then until the read-back is shown.
    void Apply(int waits) {
        boxes.Clear();
        // The dialogs are queued before the click because each write opens its wait dialog while
        // Apply is still being handled. Callers pass 2 where the entry goes out in two halves, and
        // 1 for a single record or when the first half is refused.
        for (int i = 0; i < waits; ++i) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_NE(Sheet(kCategory), nullptr);
        // The Apply button belongs to the property sheet, not to the page, so the click goes to
        // the sheet of the category.
        ASSERT_TRUE(DialogDriver(*Sheet(kCategory)).Click(ID_APPLY_NOW));
        PumpEvents();
        // An expected dialog that never opened is still pending here, which is how a missing
        // second write shows up.
        EXPECT_TRUE(dialogs.Pending().empty()) << "Apply sent fewer writes than expected";
        // The read that follows the writes may still be running, so the page's contents count only
        // after the wait dialog has closed and the last events are drained.
        ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen(); }));
        Drain();
    }
    // The kind comes before the value because the value box is disabled until a kind is chosen. An
    // empty value leaves the box as it is, so a caller that wants it emptied must set the text
    // itself.
    static void Choose(DialogDriver& d, const FlexDidDestination& destination, const char* kind,
                       const std::string& value = "") {
        ASSERT_TRUE(d.ChooseComboItem(destination.kindList, kind)) << destination.name << " " << kind;
        if (!value.empty()) {
            ASSERT_TRUE(d.SetText(destination.value, value.c_str())) << destination.name;
        }
    }
    // Choosing "Not Assigned" also empties and disables each value box, so this clears all four
    // destinations, whatever was entered before.
    static void NoneAssigned(DialogDriver& d) {
        for (const FlexDidDestination& destination : kFlexDidDestinations) Choose(d, destination, "Not Assigned");
    }
    // A control that is missing or is no combo box gives a text no list holds, so the comparison
    // fails with a readable message instead of a null pointer being used.
    static CString Entry(DialogDriver& d, int list, int position) {
        const auto* combo = dynamic_cast<const CComboBox*>(d.Window().GetDlgItem(list));
        return combo ? combo->GetLBText(position) : CString("(no list)");
    }
    // A missing list gives -1, which can't be mistaken for an empty list with its count of 0.
    static int Count(DialogDriver& d, int list) {
        const auto* combo = dynamic_cast<const CComboBox*>(d.Window().GetDlgItem(list));
        return combo ? combo->GetCount() : -1;
    }

    // What Apply sends for the entry: from 2.0Ba the two halves (the day, night and weekend
    // destinations; the reroute destination and the name in 12 bytes), below it one record
    // of nine 16-bit values and the name in 11 bytes.
    std::vector<Bytes> EntryWrites(int index, const std::vector<Bytes>& destinations, const std::string& name) const {
        // The index travels high byte first: entry 999 is 03 E7.
        const Bytes indexBytes{BYTE(index >> 8), BYTE(index)};
        if (Halves()) {
            Bytes first = indexBytes, second = indexBytes;
            // The first half is 2 index bytes and three destinations of 9 bytes, 29 in all.
            for (size_t d = 0; d < 3; ++d) first.insert(first.end(), destinations[d].begin(), destinations[d].end());
            second.insert(second.end(), destinations[3].begin(), destinations[3].end());
            second.insert(second.end(), name.begin(), name.end());
            // The second half repeats the index, then holds 9 bytes for the reroute destination
            // and a 12-byte name slot, 23 in all. The resize fills the rest of the name with
            // zeros, so "FRONT DESK1" is followed by a single zero.
            second.resize(2 + 9 + 12, 0);
            return {first, second};
        }
        Bytes record = indexBytes;
        // Below 2.0Ba a destination is two 16-bit values, the kind and its number, so the kind
        // gets a zero byte in front and only the first two value bytes are kept. Wire(1, 201)
        // becomes 00 01 00 C9.
        for (const Bytes& destination : destinations) record.insert(record.end(), {0, destination[0], destination[1], destination[2]});
        record.insert(record.end(), name.begin(), name.end());
        // 2 index bytes, four destinations of 4 bytes and 11 name bytes make 29.
        record.resize(2 + 16 + 11, 0);
        return {record};
    }
    // The data of the writes Apply sent last: item 1 and 2 from 2.0Ba, item 0 below it.
    std::vector<Bytes> LastEntryWrites() const {
        const std::vector<SimRequest> writes = Writes();
        const size_t n = Halves() ? 2 : 1;
        std::vector<Bytes> data;
        // Starts n writes from the end. With fewer writes than n it starts at 0, as the unsigned
        // subtraction would wrap round; the shorter result then fails the caller's comparison.
        for (size_t i = writes.size() >= n ? writes.size() - n : 0; i < writes.size(); ++i) {
            // With 4 writes logged and n = 2, the writes at 2 and 3 must be items 1 and 2. The
            // additions come before the subtraction so that the unsigned sum doesn't pass below
            // zero.
            EXPECT_EQ(writes[i].item, Halves() ? i + n - writes.size() + 1 : 0) << "the write's item";
            data.push_back(writes[i].data);
        }
        return data;
    }
    void ExpectShown(DialogDriver& d, const FlexDidDestination& destination, const char* kind, const std::string& value) {
        EXPECT_EQ(d.Text(destination.kindList), kind) << destination.name;
        EXPECT_EQ(d.Text(destination.value), value.c_str()) << destination.name << " " << kind;
        // The value box may be edited only while a kind that takes a value is shown. Both "Not
        // Assigned" and an empty kind text call for a disabled box.
        EXPECT_EQ(d.IsEnabled(destination.value), std::string(kind) != "Not Assigned" && *kind)
            << destination.name << " " << kind;
    }
};

TEST_P(FlexDidSessionTest, ListsOfTheVersionAndAnEntryChosenBeforeAnything) {
    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kFlexDid).empty()) << "nothing is read when shown";

    // The entries run from 0 to 999, so the list position is also the entry's index. The other
    // tests rely on this when they choose an entry by position.
    EXPECT_EQ(Count(d, IDC_FLEX_DID_INDEX), 1000);
    EXPECT_EQ(Entry(d, IDC_FLEX_DID_INDEX, 999), "999");
    // "Not Assigned" last, behind "Net Number" from 2.0Ba.
    const int day = Halves() ? 10 : 9, reroute = Halves() ? 7 : 6;
    // Below 2.0Ba the day list holds eight kinds, STATION to ALL PAGE, and "Not Assigned", which
    // makes 9. The reroute list lacks the three page kinds and has 6. "Net Number" adds one to
    // each, giving 10 and 7.
    for (const FlexDidDestination& destination : kFlexDidDestinations) {
        const int count = destination.reroute ? reroute : day;
        EXPECT_EQ(Count(d, destination.kindList), count) << destination.name;
        EXPECT_EQ(Entry(d, destination.kindList, count - 1), "Not Assigned") << destination.name;
        EXPECT_EQ(Entry(d, destination.kindList, count - 2), Halves() ? "Net Number" : destination.reroute ? "SPD" : "ALL PAGE")
            << destination.name;
        EXPECT_FALSE(d.IsEnabled(destination.value)) << destination.name << ": nothing to edit before a kind";
    }
    EXPECT_EQ(Entry(d, kReroute.kindList, 4), "SPD") << "no page kinds on the reroute list";

    // Typing: at most 11 characters of a name; "Not Assigned" empties and disables at once.
    ASSERT_TRUE(d.SetText(IDC_FLEX_DID_NAME, "ABCDEFGHIJKL"));
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "ABCDEFGHIJK") << "a 12th character cannot be entered";
    Choose(d, kNight, "STATION", "201");
    EXPECT_TRUE(d.IsEnabled(kNight.value));
    Choose(d, kNight, "Not Assigned");
    ExpectShown(d, kNight, "Not Assigned", "");

    // No entry is chosen yet, so Get Data and Apply each answer with a message of their own and
    // send nothing. The sheet is clicked directly here because no wait dialog is due.
    boxes.Clear();
    ASSERT_TRUE(d.Click(IDC_FLEX_DID_GET_DATA));
    EXPECT_EQ(boxes.LastText(), kSelectDidIndexFirst);
    ASSERT_NE(Sheet(kCategory), nullptr);
    ASSERT_TRUE(DialogDriver(*Sheet(kCategory)).Click(ID_APPLY_NOW));
    EXPECT_EQ(boxes.LastText(), kSelectDidIndex);
    EXPECT_TRUE(Sent(kFlexDid).empty());

    // Never read and no kind chosen: not assigned, without a check (a kind list of the
    // night said "Not Assigned" already).
    ASSERT_TRUE(d.ChooseComboIndex(IDC_FLEX_DID_INDEX, 3));
    ASSERT_TRUE(d.SetText(IDC_FLEX_DID_NAME, "LOBBY"));
    Apply(Halves() ? 2 : 1);
    EXPECT_EQ(Boxes(kSuccess), 1);
    EXPECT_EQ(LastEntryWrites(), EntryWrites(3, {Wire(0), Wire(0), Wire(0), Wire(0)}, "LOBBY"));
}

TEST_P(FlexDidSessionTest, EachKindIsWrittenAndShownAgain) {
    // Station 2345 on the last port, as a plan with four-digit numbers would have it.
    CStationNumberTable& stations = app->LogonState().Stations();
    const int port = stations.GetCount();
    // The port's earlier number is kept so that it can be put back at the end of the test. The
    // page checks stations against this table, so 2345 is accepted only while it is entered there.
    const int previous = stations.GetEntry(port);
    stations.SetEntry(port, 2345);

    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);

    // The entry the system starts with.
    GetData(*page, 1);
    const SimRequest read = Sent(kFlexDid).back();
    // A read is one request with item 0 on both sides of 2.0Ba, although from 2.0Ba the writes are
    // items 1 and 2.
    EXPECT_EQ(read.item, 0);
    EXPECT_EQ(read.op, kSimRead);
    Bytes readData{0, 1};
    if (!Halves()) readData.resize(2 + 16 + 11, 0);
    EXPECT_EQ(read.data, readData) << "the index, and below 2.0Ba zeros for the rest of the record";
    ExpectShown(d, kDay, "STATION", "201");
    ExpectShown(d, kNight, "VMIB", "5");
    ExpectShown(d, kWeekend, "Not Assigned", "");
    ExpectShown(d, kReroute, "Not Assigned", "");
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "MAIN");

    // The limits come from the model under test, so the same rounds hold for every model and still
    // reach both ends of its speed bin range.
    const DestinationRange speed = SystemSpeedBins(RawCategory());
    const int zones = InternalPageZones(RawCategory());
    const int group = app->LogonState().GetFirstStationGroup();
    // What is typed, what must be sent and what must be shown after reading back are kept apart,
    // because the system's answer may use another form than the write, as it does for a station.
    struct Destination {
        const char* kind;
        std::string value;
        Bytes wire;  // kind and 8 bytes
        std::string shown;
    };
    struct Round {
        std::vector<Destination> destinations;  // day, night, weekend, reroute
        std::string name;
    };
    // The values sit on the edges where a range has them: 0 and 70 for the VMIB kinds, the lowest
    // and highest speed bin, the last internal page zone and external zone 3. The names cover the
    // full 11 characters, a single one and none.
    std::vector<Round> rounds = {
        // A station travels binary and comes back packed (0x23 0x45); a hunt group as its
        // place from the first station group.
        {{{"STATION", "2345", Wire(1, 0x0929), "2345"},
          {"HUNT", std::to_string(group), Wire(2, 1), std::to_string(group)},
          {"VMIB", "0", Wire(3, 0), "0"},
          {"VMIB#", "70", Wire(4, 70), "70"}},
         "FRONT DESK1"},
        {{{"SPD", std::to_string(speed.low), Wire(5, WORD(speed.low)), std::to_string(speed.low)},
          {"INT PAGE", std::to_string(zones), Wire(6, WORD(zones)), std::to_string(zones)},
          {"EXT PAGE", "3", Wire(7, 3), "3"},
          {"SPD", std::to_string(speed.high), Wire(5, WORD(speed.high)), std::to_string(speed.high)}},
         "B"},
    };
    if (Halves()) {
        // A Net Number packs two digits into a byte, the first in the high half. 0 travels as code
        // A, * as B and # as C, because code 0 marks the end. Sixteen digits fill all 8 bytes, so
        // this number has no end mark and must be read to the last half byte.
        Bytes full = Wire(9);
        const Bytes packed{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x34};
        std::copy(packed.begin(), packed.end(), full.begin() + 1);
        // "12#" has an odd number of digits: 12 fills the first byte, C0 holds the # and the zero
        // code that ends the number.
        Bytes shorter = Wire(9, 0x12C0);
        rounds.push_back({{{"ALL PAGE", "1", Wire(8, 1), "1"},
                           {"Not Assigned", "", Wire(0), ""},
                           {"Net Number", "1234567890*#1234", full, "1234567890*#1234"},
                           {"Net Number", "12#", shorter, "12#"}},
                          ""});
        // An empty Net Number is kind 9 and 8 zeros.
        rounds.push_back({{{"Net Number", "", Wire(9), ""},
                           {"Not Assigned", "", Wire(0), ""},
                           {"Not Assigned", "", Wire(0), ""},
                           {"Not Assigned", "", Wire(0), ""}},
                          "ABCDEFGHIJK"});
    } else {
        // The layout below 2.0Ba has no Net Number, so this round uses kinds it knows. The second
        // station group travels as 2, which shows that the place is sent and not the group's
        // number.
        rounds.push_back({{{"ALL PAGE", "1", Wire(8, 1), "1"},
                           {"Not Assigned", "", Wire(0), ""},
                           {"STATION", "201", Wire(1, 201), "201"},
                           {"HUNT", std::to_string(group + 1), Wire(2, 2), std::to_string(group + 1)}},
                          ""});
    }

    // The last entry, whose index bytes 03 and E7 differ and are both in use, so a swapped or lost
    // byte would show.
    constexpr int kIndex = 999;
    for (size_t r = 0; r < rounds.size(); ++r) {
        const Round& round = rounds[r];
        std::vector<Bytes> wires;
        for (size_t i = 0; i < round.destinations.size(); ++i) {
            const Destination& destination = round.destinations[i];
            Choose(d, kFlexDidDestinations[i], destination.kind);
            // The text is set even when it is empty, as the box may still hold the value of the
            // round before. Only "Not Assigned" may refuse it, its box being disabled.
            ASSERT_TRUE(d.SetText(kFlexDidDestinations[i].value, destination.value.c_str()) ||
                        std::string(destination.kind) == "Not Assigned");
            wires.push_back(destination.wire);
        }
        ASSERT_TRUE(d.SetText(IDC_FLEX_DID_NAME, round.name.c_str()));
        // The entry is chosen after everything else is filled in. The writes expected below hold
        // the typed values, so choosing an index must neither read the entry nor clear the page.
        ASSERT_TRUE(d.ChooseComboIndex(IDC_FLEX_DID_INDEX, kIndex));
        Apply(Halves() ? 2 : 1);
        EXPECT_EQ(Boxes(kSuccess), 1) << "round " << r << ": one success per Apply";
        EXPECT_EQ(Boxes(kFailure), 0) << "round " << r;
        EXPECT_EQ(LastEntryWrites(), EntryWrites(kIndex, wires, round.name)) << "round " << r;

        // From 2.0Ba Apply reads the entry back; below it Get Data does.
        const SimRequest last = Sent(kFlexDid).back();
        if (Halves()) {
            EXPECT_EQ(last.op, kSimRead) << "round " << r << ": the entry is read back";
            EXPECT_EQ(last.data, (Bytes{0x03, 0xE7}));
        }
        // Emptied between, so that what shows comes from the system.
        NoneAssigned(d);
        ASSERT_TRUE(d.SetText(IDC_FLEX_DID_NAME, "-"));
        GetData(*page, kIndex);
        for (size_t i = 0; i < round.destinations.size(); ++i)
            ExpectShown(d, kFlexDidDestinations[i], round.destinations[i].kind, round.destinations[i].shown);
        EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), round.name.c_str()) << "round " << r;
        if (r == 2 && Halves()) Png(*page, "net-number");
        if (r == 0) {
            Png(*page, "entry");
            // The day destination is the start of item 1 in the store, 01 09 29 for station 2345,
            // whichever layout carried it. The packed digits belong to the answer of a read, not
            // to what is stored.
            const Bytes day = Store().Get({kFlexDid, 1, kIndex});
            ASSERT_GE(day.size(), 3u);
            EXPECT_EQ(Bytes(day.begin(), day.begin() + 3), (Bytes{1, 0x09, 0x29})) << "kept binary";
        }
    }
    stations.SetEntry(port, previous);
}

// A name past the edit's 11 characters, as the system can hold it from 2.0Ba (a 12-byte
// slot) or as the program sets it below, is shown whole and refused with the length
// message, nothing sent: never written without its last character nor past the older
// layout's 11 bytes. One at the limit is written whole.
TEST_P(FlexDidSessionTest, ANamePastElevenCharactersIsRefusedNeverCut) {
    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    const struct {
        std::string name;
        bool written;
    } cases[] = {{"FRONT DESK1", true}, {"FRONT DESK12", false}};
    constexpr int kIndex = 6;
    for (const auto& c : cases) {
        // A stored half has no index in front. The reroute destination takes bytes 0 to 8 and the
        // name starts at byte 9, so a 12-character name runs from byte 9 to 20.
        Bytes second(SimTblHandler::kFlexDidSecondHalf, 0);
        std::copy(c.name.begin(), c.name.end(), second.begin() + 9);
        Store().Set({kFlexDid, 2, kIndex}, second);
        GetData(*page, kIndex);
        // Below 2.0Ba the system answers 11 name bytes at most.
        if (!Halves()) page->SetDlgItemText(IDC_FLEX_DID_NAME, c.name.c_str());
        // Both cases depend on the text being in the box uncut. Typing stops at 11 characters, so
        // the longer name can only get there from a read or by the program setting the text.
        ASSERT_EQ(d.Text(IDC_FLEX_DID_NAME), c.name.c_str()) << "shown whole";

        // Counted after the read and for each case anew, because the accepted name has already
        // added its writes when the refused one is tried.
        const size_t writes = Writes().size();
        if (c.written) {
            Apply(Halves() ? 2 : 1);
            EXPECT_EQ(Boxes(kSuccess), 1) << c.name;
            EXPECT_EQ(LastEntryWrites(), EntryWrites(kIndex, {Wire(0), Wire(0), Wire(0), Wire(0)}, c.name));
            EXPECT_EQ(Store().Get({kFlexDid, 2, kIndex}), second) << "kept whole";
            continue;
        }
        boxes.Clear();
        ASSERT_NE(Sheet(kCategory), nullptr);
        ASSERT_TRUE(DialogDriver(*Sheet(kCategory)).Click(ID_APPLY_NOW));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 11)") << c.name;
        EXPECT_EQ(Boxes(kSuccess), 0) << c.name;
        EXPECT_EQ(Writes().size(), writes) << c.name << ": refused, yet written";
        EXPECT_FALSE(app->IsWaitDialogOpen());
        EXPECT_EQ(Store().Get({kFlexDid, 2, kIndex}), second) << "the name the system holds changed";
        EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), c.name.c_str()) << "left as shown";
    }
}

TEST_P(FlexDidSessionTest, EachKindIsCheckedBeforeAnythingIsSent) {
    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_FLEX_DID_INDEX, 10));
    const DestinationRange speed = SystemSpeedBins(RawCategory());
    const int zones = InternalPageZones(RawCategory());
    // The expected messages further down are built from the same functions the ranges come from,
    // so a wrong range would agree with itself. These fixed texts pin the real numbers for two
    // models.
    if (RawCategory() == 32) {
        EXPECT_EQ(RangeMessage(speed.low, speed.high), "Exceed Limitation! (Range : 2000 ~ 3499)") << "VARO-S office";
    }
    if (RawCategory() == 48) {
        EXPECT_EQ(RangeMessage(speed.low, speed.high), "Exceed Limitation! (Range : 200 ~ 799)") << "VARO-M hotel";
    }
    // The destination is a reference into the constant table, which outlives the list, so no copy
    // is needed.
    struct Refusal {
        const FlexDidDestination& destination;
        const char* kind;
        std::string value;
        std::string message;
    };
    // The numbers lie just outside their range where it has an edge: 71 and -1 for 0 to 70, one
    // past the last zone, one below and one above the speed bins. 4294967297 is 2^32 + 1, which
    // would wrap to 1 in 32 bits and pass as a valid zone, so the check has to notice the
    // overflow.
    std::vector<Refusal> refusals = {
        {kDay, "STATION", "999", "Enter valid station value in Day Destination"},
        {kNight, "STATION", "abc", "Enter valid station value in Night Destination"},
        {kWeekend, "HUNT", "9999", "Enter valid Station Group value in Week Destination"},
        {kReroute, "HUNT", "1", "Enter valid Station Group value in Reroute Destination"},
        {kDay, "VMIB", "71", RangeMessage(0, 70)},
        {kNight, "VMIB#", "-1", RangeMessage(0, 70)},
        {kWeekend, "SPD", std::to_string(speed.high + 1), RangeMessage(speed.low, speed.high)},
        {kReroute, "SPD", std::to_string(speed.low - 1), RangeMessage(speed.low, speed.high)},
        {kDay, "INT PAGE", std::to_string(zones + 1), RangeMessage(1, zones)},
        {kNight, "EXT PAGE", "4", RangeMessage(1, 3)},
        {kWeekend, "ALL PAGE", "0", RangeMessage(1, 3)},
        // Texts that are no number get the kind's message, never their leading digits or 0.
        {kDay, "STATION", "201a", "Enter valid station value in Day Destination"},
        {kNight, "HUNT", std::to_string(app->LogonState().GetFirstStationGroup()) + "x",
         "Enter valid Station Group value in Night Destination"},
        {kWeekend, "VMIB", "ab", RangeMessage(0, 70)},
        {kReroute, "VMIB#", "1a", RangeMessage(0, 70)},
        {kDay, "SPD", std::to_string(speed.low) + "x", RangeMessage(speed.low, speed.high)},
        {kNight, "EXT PAGE", "1 ", RangeMessage(1, 3)},
        {kWeekend, "INT PAGE", "1a", RangeMessage(1, zones)},
        {kDay, "ALL PAGE", "2b", RangeMessage(1, 3)},
        {kNight, "INT PAGE", "4294967297", RangeMessage(1, zones)},
    };
    // A Net Number takes only digits, * and #. The letter A is refused although code A exists in
    // the packed form, where it stands for the digit 0.
    if (Halves()) {
        refusals.push_back({kReroute, "Net Number", "12A", kInvalidNetDigits});
        refusals.push_back({kDay, "Net Number", "1 2", kInvalidNetDigits});
    }
    for (const Refusal& r : refusals) {
        // Clearing all four destinations first leaves the one under test as the only possible
        // reason for a refusal.
        NoneAssigned(d);
        Choose(d, r.destination, r.kind, r.value);
        boxes.Clear();
        ASSERT_TRUE(DialogDriver(*Sheet(kCategory)).Click(ID_APPLY_NOW));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), r.message.c_str()) << r.destination.name << " " << r.kind << " " << r.value;
        // A refusal shows a single box, so a failed check must end the Apply without a second
        // message.
        EXPECT_EQ(boxes.Count(), 1) << r.destination.name << " " << r.kind;
    }
    // The first destination that fails speaks, the later ones are not looked at.
    NoneAssigned(d);
    Choose(d, kNight, "STATION", "999");
    Choose(d, kReroute, "HUNT", "1");
    boxes.Clear();
    ASSERT_TRUE(DialogDriver(*Sheet(kCategory)).Click(ID_APPLY_NOW));
    EXPECT_EQ(boxes.LastText(), "Enter valid station value in Night Destination");
    // Writes covers the whole session, so this holds for every refusal above and not just for the
    // last one.
    EXPECT_TRUE(Writes().empty()) << "a refused entry sends nothing";
}

TEST_P(FlexDidSessionTest, AKindTheListLacksIsWrittenBackAsRead) {
    // The reroute destination is an internal page zone, which its list does not offer (by
    // arithmetic its position would be "Net Number", or below 2.0Ba "Not Assigned").
    Bytes second(SimTblHandler::kFlexDidSecondHalf, 0);
    // The stored reroute destination is kind 6 with value 2 in bytes 1 and 2, high byte first.
    // Byte 9 is the first character of the name.
    second[0] = 6;
    second[2] = 2;
    second[9] = 'X';
    Store().Set({kFlexDid, 2, 4}, second);
    Bytes first(SimTblHandler::kFlexDidFirstHalf, 0);
    first[0] = 8;  // the day: all call page zone 3
    first[2] = 3;
    Store().Set({kFlexDid, 1, 4}, first);

    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    GetData(*page, 4);
    ExpectShown(d, kDay, "ALL PAGE", "3");
    // Counting kinds from 1, kind 6 would fall on position 5 of the list. That position holds
    // another kind because the page kinds are left out, so the list must show nothing rather than
    // a wrong choice.
    EXPECT_EQ(d.Text(kReroute.kindList), "") << "no entry stands for kind 6 on the reroute list";
    EXPECT_FALSE(d.IsEnabled(kReroute.value));
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "X");

    Apply(Halves() ? 2 : 1);
    EXPECT_EQ(Boxes(kSuccess), 1);
    // Nothing was edited since the read, so kind 6 with zone 2 must go out as it came. Building
    // the record from the lists alone would lose it.
    EXPECT_EQ(LastEntryWrites(), EntryWrites(4, {Wire(8, 3), Wire(0), Wire(0), Wire(6, 2)}, "X"));

    // Once a kind is chosen, the choice goes.
    Choose(d, kReroute, "STATION", "201");
    Apply(Halves() ? 2 : 1);
    // Choosing a kind replaces the remembered destination, while the day destination and the name
    // stay as read.
    EXPECT_EQ(LastEntryWrites(), EntryWrites(4, {Wire(8, 3), Wire(0), Wire(0), Wire(1, 201)}, "X"));
}

TEST_P(FlexDidSessionTest, ARefusedWriteIsShownAndTheEntryReadBack) {
    SimFaults faults;
    // Only writes to this table are refused. Reads are still answered, so the entry can be loaded
    // first and read back after the failure.
    faults.refuseWrite = {kFlexDid};
    system.SetFaults(faults);
    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    GetData(*page, 1);
    Choose(d, kDay, "VMIB", "9");
    ASSERT_TRUE(d.SetText(IDC_FLEX_DID_NAME, "CHANGED"));

    // The first half fails: no second half, and the entry as the system holds it.
    Apply(1);
    EXPECT_EQ(Boxes(kFailure), 1);
    EXPECT_EQ(Boxes(kSuccess), 0);
    ASSERT_EQ(Writes().size(), 1u) << "no second half after a failed first";
    // The single write is the first half from 2.0Ba and the whole record below it.
    EXPECT_EQ(Writes().front().item, Halves() ? 1 : 0);
    // The read-back is expected only from 2.0Ba. The page must then show the stored STATION 201
    // and "MAIN" again, not the VMIB 9 and "CHANGED" that were refused.
    if (Halves()) {
        EXPECT_EQ(Sent(kFlexDid).back().op, kSimRead) << "read back after the failure";
        ExpectShown(d, kDay, "STATION", "201");
        EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "MAIN");
    }
}

TEST_P(FlexDidSessionTest, InitAndDeleteDataAskThenEmptyTheWholeTable) {
    // Entry 500 gets station 202 as its reroute destination. It lies far from entry 1 and uses the
    // other half, so clearing both shows that the whole table was meant.
    Bytes second(SimTblHandler::kFlexDidSecondHalf, 0);
    second[0] = 1;
    second[2] = 202;
    Store().Set({kFlexDid, 2, 500}, second);
    C231Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    GetData(*page, 1);

    boxes.Clear();
    // The answer is queued before the click because the question opens while the click is being
    // handled.
    boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(d.Click(IDC_FLEX_DID_DELETE_DATA));
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, kDeleteFlexDidQuestion);
    EXPECT_EQ(boxes.Records()[0].caption, kFlexDidWarningCaption);
    EXPECT_TRUE(Writes().empty()) << "No sends nothing";
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "MAIN");

    // Runs one of the two buttons with Yes and checks the writes and the emptied page. The marker
    // fills the low index byte, and secondHalf is the length of the second write, which has no
    // part below 2.0Ba.
    const auto wholeTable = [&](int button, BYTE marker, size_t secondHalf) {
        boxes.Clear();
        boxes.QueueAnswer(IDYES);
        for (int i = 0; i < (Halves() ? 2 : 1); ++i) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "each part waits for its answer";
        Drain();
        EXPECT_EQ(Boxes(kFailure), 0);
        std::vector<Bytes> expected;
        if (Halves()) {
            // FF and the marker stand where an entry's index would be. FFFF and FFEE are 65535 and
            // 65518, far past entry 999, so neither can be taken for a single entry.
            Bytes first{0xFF, marker}, second{0xFF, marker};
            first.resize(29, 0);
            second.resize(secondHalf, 0);
            expected = {first, second};
        } else {
            Bytes record{0xFF, marker};
            record.resize(2 + 16 + 11, 0);
            expected = {record};
        }
        EXPECT_EQ(LastEntryWrites(), expected);
        // The page is emptied after both buttons. After the initialisation too, the values the
        // system has put back appear only with the next Get Data.
        for (const FlexDidDestination& destination : kFlexDidDestinations)
            ExpectShown(d, destination, "Not Assigned", "");
        EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "");
    };
    wholeTable(IDC_FLEX_DID_DELETE_DATA, 0xFF, 23);
    EXPECT_EQ(boxes.Records()[0].text, kDeleteFlexDidQuestion);
    // Reading again proves that the system's table is empty and not just the page. Entry 1 had a
    // day destination and a name, entry 500 a reroute destination.
    GetData(*page, 1);
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "") << "deleted";
    ExpectShown(d, kDay, "Not Assigned", "");
    GetData(*page, 500);
    ExpectShown(d, kReroute, "Not Assigned", "");

    // The initialisation's second half is 11 bytes: no name.
    wholeTable(IDC_FLEX_DID_INIT_DATA, 0xEE, 11);
    EXPECT_EQ(boxes.Records()[0].text, kInitFlexDidQuestion);
    GetData(*page, 1);
    EXPECT_EQ(d.Text(IDC_FLEX_DID_NAME), "MAIN") << "back as the system starts";
    ExpectShown(d, kDay, "STATION", "201");
}

// Each model runs with one version from 2.0Ba on and one below it, so both layouts meet every
// model's ranges. Versions are compared as text: "2.0As" sorts before "2.0Ba", and VARO-M with
// "2.0Ba" itself covers the limit.
INSTANTIATE_TEST_SUITE_P(SimModels, FlexDidSessionTest,
                         ::testing::Values(FlexDidCase{"VARO-S", "2.2Ca"}, FlexDidCase{"VARO-S", "2.0Ab"},
                                           FlexDidCase{"VARO-M", "2.0Ba"}, FlexDidCase{"VARO-M", "2.0As"},
                                           FlexDidCase{"VARO-L", "2.2Fb"}, FlexDidCase{"VARO-L", "2.0Aa"},
                                           FlexDidCase{"VARO-M-Hotel", "2.2Ah"}, FlexDidCase{"VARO-M-Hotel", "2.0Ab"}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique. The first five characters, "VARO-",
                             // are dropped, then dashes and dots are replaced: "VARO-M-Hotel" with
                             // "2.2Ah" becomes "M_Hotel_2_2Ah".
                             std::string name = std::string(info.param.model).substr(5) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

// The gateway method of the layout below 2.0Ba pads a name of up to 10 characters with
// zeros to 11 and refuses a longer one, which would run past its slot.
class FlexDidGateway : public CaldraSessionFixture {
protected:
    FlexDidGateway() : CaldraSessionFixture("VARO-M") {}
};

TEST_F(FlexDidGateway, TheNameIsPaddedToElevenOnlyWhenShorter) {
    struct Case {
        const char* name;
        Bytes sent;
    };
    const Case cases[] = {
        {"DID", {'D', 'I', 'D', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 0}},
        {"ABCDEFGHIJK", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'}},
    };
    for (const Case& c : cases) {
        const size_t before = Sent(kFlexDid).size();
        // The index 7, the day's kind 1 and station 201 (00 C9). The six values not listed are
        // zero, which leaves the other destinations unassigned.
        const WORD nine[9] = {7, 1, 0x00C9};
        boxes.Clear();
        // A read carries the full record in this layout, so the padding of the name can be checked
        // without changing the table.
        EXPECT_EQ(app->RequestTBLFlxDIDTbl(kOperationRead, nine, c.name), 0) << c.name;
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().c_str();
        // The method is called without a page or a wait dialog, so the end is known from the count
        // of replies still due.
        ASSERT_TRUE(PumpUntil([&] { return Sent(kFlexDid).size() > before && app->GetPendingReplies() == 0; }));
        Drain();
        const SimRequest sent = Sent(kFlexDid).back();
        Bytes expected{0, 7, 0, 1, 0, 0xC9};
        // Nine 16-bit values make 18 bytes. The name must start right behind them and take exactly
        // 11.
        expected.resize(18, 0);
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(sent.item, 0) << c.name;
        EXPECT_EQ(sent.data, expected) << c.name;
    }

    const size_t before = Sent(kFlexDid).size();
    const WORD nine[9] = {7};
    boxes.Clear();
    EXPECT_EQ(app->RequestTBLFlxDIDTbl(kOperationWrite, nine, "ABCDEFGHIJKL"), -1);
    EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 11)");
    // A reply counted for a request that never went out would leave the program waiting for an
    // answer that can't come.
    EXPECT_EQ(app->GetPendingReplies(), 0) << "a refused name leaves no reply awaited";
    // Events are pumped before counting, so a request that was only queued would still be noticed.
    PumpEvents();
    EXPECT_EQ(Sent(kFlexDid).size(), before) << "a 12-character name was sent";
}

TEST(FlexDidNetNumber, DecodedUpToItsFirstZeroCodeWithoutCodesThirteenToFifteen) {
    struct Case {
        std::array<BYTE, 8> bytes;
        const char* digits;
    };
    // Codes are read high half first. In 1D 2E 3F 40 the codes D, E and F are skipped without
    // ending the number, and the 0 after 4 ends it, so 56 is not reached and "1234" remains. 05
    // begins with code 0, so the result is empty although more codes follow.
    const Case cases[] = {
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x34}, "1234567890*#1234"},
        {{0x12, 0xC0, 0, 0, 0, 0, 0, 0}, "12#"},
        {{0x1D, 0x2E, 0x3F, 0x40, 0x56, 0, 0, 0}, "1234"},
        {{0x05, 0x12, 0, 0, 0, 0, 0, 0}, ""},
        {{0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(C231Page::DecodeNetNumber(c.bytes), c.digits) << c.digits;
}

}  // namespace
