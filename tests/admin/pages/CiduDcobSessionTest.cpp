// The CIDU page (PGM 185) and the DCOB pages (PGM 186, 187) against the simulated system
// of each model and on both sides of the versions that change them: the CIDU attributes
// and map read, edited and written in three parts, what the map refuses, the
// initialisation; the DCOB timers and the DCOB type that moves to PGM 187 from 2.2Ah.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/185Page.h"
#include "pages/186Page.h"
#include "resources/ResourceIds.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
// kCiduBasic carries one byte per attribute and kCiduMap two bytes per port. kDcob holds the
// values common to the system, kDcobLine those kept for each CO line.
constexpr WORD kCiduBasic = 0x242F, kCiduMap = 0x2431, kDcob = 0x242B, kDcobLine = 0x242D;
constexpr int kCategory = 4;
constexpr const char* kTitle = "System Base Program";

// One run of a parameterised test: the model sets the number of ports and the serial ports
// allowed, the version which fields exist.
struct ModelVersion {
    const char* model;
    const char* version;
};

// GoogleTest accepts only letters, digits and underscores in a parameter name, so VARO-S with
// 2.2Ah becomes VARO_S_2_2Ah. The screenshots use the same text in their file names.
std::string TestName(const ModelVersion& p) {
    std::string name = std::string(p.model) + "_" + p.version;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

// Serves the CIDU and the DCOB tests alike. The aliases CiduSession and DcobSession give each
// group its own suite name and therefore its own list of models and versions. Tests put values
// into the store first, open the page, act through the dialog driver, and then check the recorded
// requests as well as the store.
class CiduDcobSession : public PageSessionFixture, public ::testing::WithParamInterface<ModelVersion> {
protected:
    CiduDcobSession() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Plain string comparison, which orders the versions only because they share one form: digit,
    // dot, digit, capital, small letter. "2.2Ba" comes after "2.2Ah" because B follows A; "2.0Ar"
    // comes just before "2.0As".
    bool At(const char* version) const { return std::string(GetParam().version) >= version; }
    bool Small() const { return std::string(GetParam().model) == "VARO-S"; }
    // The number of map rows, and also the highest CO number that the map accepts on the model.
    int Ports() const { return Small() ? 40 : std::string(GetParam().model) == "VARO-L" ? 400 : 200; }
    // Limits the screenshots to VARO-M. Png puts the version in the file name, so runs of
    // different versions do not overwrite each other's pictures.
    bool Pictured() const { return GetParam().model == std::string("VARO-M"); }
    std::string Png(const char* pgm) const {
        return platform::ArtefactsDir().toStdString() + "/caldra-pgm-" + pgm + "-" + TestName(GetParam()) + ".png";
    }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Keeps the order of sending, which the checks on the parts of the map rely on.
    std::vector<SimRequest> SentWith(WORD code, BYTE op) const {
        std::vector<SimRequest> sent;
        for (const SimRequest& r : Sent(code))
            if (r.op == op) sent.push_back(r);
        return sent;
    }
    // The map as the system holds it: ports from 0, CO numbers.
    void HoldMap(std::vector<WORD> numbers) {
        Bytes map;
        // Each number goes high byte first: 300 becomes 1, 44.
        for (WORD n : numbers) map.insert(map.end(), {BYTE(n >> 8), BYTE(n)});
        // Pads with zeros, meaning not assigned, to the full map of the model: 80 bytes on VARO-S,
        // 800 on VARO-L. A list longer than the model's ports would be cut.
        map.resize(2 * size_t(Ports()), 0);
        Store().Set({kCiduMap, 0, 0}, map);
    }
    // The reverse of HoldMap: bytes 1, 44 give 300 again. The bound at + 1 keeps the loop from
    // reading past the end if the number of bytes is odd.
    std::vector<WORD> HeldMap() {
        const Bytes map = Store().Get({kCiduMap, 0, 0});
        std::vector<WORD> numbers;
        for (size_t at = 0; at + 1 < map.size(); at += 2) numbers.push_back(WORD(map[at] << 8 | map[at + 1]));
        return numbers;
    }

    // Attributes and map arrive by separate reads, so the page counts as ready only when it is
    // filled and the map has a row for each port.
    C185Page* Open185() {
        return OpenPage<C185Page>(kTitle, kCategory, 185, [this](C185Page& p) {
            return p.IsFilled() && DialogDriver(p).ListRowCount(k185Map) == Ports();
        });
    }
    // Ports count from 0, so the port is also the row number. Column 0 shows the port, column 1
    // its CO number or the text for none.
    CString Co(C185Page& page, int port) { return DialogDriver(page).ListCell(k185Map, port, 1); }
    // A map button with port selected (-1: none); dialog is the one it opens, if any.
    void Press(C185Page& page, int port, int button, UINT dialog = 0,
               platform::ScriptedDialogs::Filler fill = nullptr) {
        // Forgets earlier messages, so that a count or last text checked after the call belongs to
        // this press alone.
        boxes.Clear();
        DialogDriver d(page);
        // With -1 the selection stays as it is, which lets a test press a button with no port
        // chosen.
        if (port >= 0) { ASSERT_TRUE(d.SelectListRow(k185Map, port)); }
        // The dialog has to be announced before the click, because the click is what opens it.
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        // An announced dialog still pending means that the button did not open it, for instance
        // because the page refused first.
        EXPECT_TRUE(dialogs.Pending().empty()) << "port " << port << " button " << button;
    }
    // Works for accepted and refused numbers alike, since a number is judged only after the
    // dialog's OK. The caller checks the message and the cell.
    void AddCo(C185Page& page, int port, const char* number) {
        Press(page, port, k185AddCo, IDD_STATION_NUMBER, [number](DialogDriver& d) {
            EXPECT_EQ(d.Caption(), "CO Number");
            d.SetText(IDC_STATION_NUMBER, number);
            d.Ok();
        });
    }
    // The numbers are captured by value because the filler runs later, when the dialog opens. Page
    // 187 uses it too, as its range comes from the same dialog.
    static platform::ScriptedDialogs::Filler Range(int from, int to) {
        return [from, to](DialogDriver& d) {
            d.SetText(IDC_RANGE_FROM, std::to_string(from).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(to).c_str());
            d.Ok();
        };
    }
};

// ---- PGM 185 ----

using CiduSession = CiduDcobSession;

TEST_P(CiduSession, ReadsEditsAndWritesTheAttributesAndTheMapInThreeParts) {
    // The bytes are usage, name display, serial port and type II usage, in that order: 0 shows as
    // OFF, 1 as NAME, 2 as COM2, and the last 1 as ON.
    Store().Set({kCiduBasic, 0, 0}, {0, 1, 2, 1});
    // Port 2 is left free between assigned ports, and 7 is in use at port 3; the refusals below
    // need both.
    HoldMap({1, 2, 0, 7});
    auto* page = Open185();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(d.ListRowCount(k185Map), Ports()) << "a row per port, the map read whole even in parts";
    EXPECT_EQ(d.Text(k185Usage), "OFF");
    EXPECT_EQ(d.Text(k185NameDisplay), "NAME");
    EXPECT_EQ(d.Text(k185SerialPort), "COM2");
    // The system holds the fourth attribute in each run, but below 2.0As the page shows it blank
    // and also leaves it out when writing.
    EXPECT_EQ(d.Text(k185UsageTypeII), At("2.0As") ? "ON" : "");
    EXPECT_EQ(d.ListCell(k185Map, 3, 0), "3");
    EXPECT_EQ(Co(*page, 3), "7");
    EXPECT_EQ(Co(*page, 2), kCiduNotAssigned);
    EXPECT_EQ(Co(*page, Ports() - 1), kCiduNotAssigned);
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("185")))); }

    // Set CO Range with no port selected yet.
    Press(*page, -1, k185SetCoRange);
    EXPECT_EQ(boxes.LastText(), kCiduSelectFirstPort);

    // Add CO Number: the model's highest CO line is the last taken; 0 never; one in use not.
    const std::string highest = std::to_string(Ports());
    // The cases below hold bare pointers into this string, so it must be a named variable that
    // outlives the loop. On VARO-L the pair is 400, accepted, and 401, refused.
    const std::string past = std::to_string(Ports() + 1);
    struct Case {
        const char* number;
        const char* message;
    };
    // Three ways to be refused: above the model's highest number, zero, and the number port 3
    // already has. Port 2 must remain unassigned after each one.
    const Case refused[] = {{past.c_str(), kCiduInvalidCo}, {"0", kCiduInvalidCo}, {"7", kCiduCoUsed}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.number);
        AddCo(*page, 2, c.number);
        EXPECT_EQ(boxes.LastText(), c.message);
        EXPECT_EQ(Co(*page, 2), kCiduNotAssigned);
    }
    AddCo(*page, 2, highest.c_str());
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
    EXPECT_EQ(Co(*page, 2), CString(highest.c_str()));
    Press(*page, 1, k185RemoveCo);
    EXPECT_EQ(Co(*page, 1), kCiduNotAssigned);

    // Set CO Range: only from the first port.
    Press(*page, 1, k185SetCoRange);
    EXPECT_EQ(boxes.LastText(), kCiduRangeFromFirstPort);
    // Three numbers for ports 0 to 2. They replace whatever is there: the 1 of port 0, the cell
    // just emptied at port 1 and the highest number just given to port 2.
    Press(*page, 0, k185SetCoRange, IDD_CO_LINE_RANGE, Range(10, 12));
    EXPECT_EQ(Co(*page, 0), "10");
    EXPECT_EQ(Co(*page, 1), "11");
    EXPECT_EQ(Co(*page, 2), "12");
    EXPECT_EQ(Co(*page, 3), "7") << "a later port keeps its number";
    // The single request is the read made on opening; the edits so far exist only in the list.
    EXPECT_TRUE(Sent(kCiduMap).size() == 1u) << "nothing is written before Apply";

    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const auto basic = SentWith(kCiduBasic, kSimWrite);
    ASSERT_EQ(basic.size(), 1u);
    EXPECT_EQ(basic[0].data, At("2.0As") ? Bytes({0, 1, 2, 1}) : Bytes({0, 1, 2}));
    // Parts that have a successor go with operation 0x11 and the final one with 0x1F, while the
    // item number counts them from 1 to 3.
    const auto parts = SentWith(kCiduMap, 0x11);
    const auto last = SentWith(kCiduMap, 0x1F);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(parts[0].item, 1);
    EXPECT_EQ(parts[1].item, 2);
    EXPECT_EQ(last[0].item, 3);
    // 64 ports of two bytes make 128 bytes, split as 50, 50 and 28. The first part therefore
    // covers ports 0 to 24 and the last ports 50 to 63.
    EXPECT_EQ(parts[0].data.size() + parts[1].data.size() + last[0].data.size(), 2u * 64)
        << "ports 0 to 63, whatever the model";
    Bytes first(50, 0);
    // The numbers are below 256, so only the low byte at 2 * port + 1 is set: port 3 puts its 7 at
    // index 7.
    for (auto [port, number] : {std::pair{0, 10}, {1, 11}, {2, 12}, {3, 7}}) first[size_t(2 * port + 1)] = BYTE(number);
    EXPECT_EQ(parts[0].data, first);
    EXPECT_EQ(last[0].data, Bytes(28, 0)) << "ports 50 to 63, none assigned (zeros past port 39 on VARO-S)";

    const std::vector<WORD> held = HeldMap();
    // The held map keeps the model's size although 64 ports are sent to all: VARO-S still has 40
    // entries and VARO-L 400.
    ASSERT_EQ(int(held.size()), Ports());
    EXPECT_EQ(std::vector<WORD>(held.begin(), held.begin() + 5), (std::vector<WORD>{10, 11, 12, 7, 0}));
    // Only two bytes are held now, enough for port 0. The reload must still show a row per port
    // and must not keep 11, 12 and 7 from the earlier list.
    Store().Set({kCiduMap, 0, 0}, {0, 3});
    // Selects a port on purpose, so that the last check of this test can show that the reload
    // drops the selection.
    ASSERT_TRUE(d.SelectListRow(k185Map, 0));
    // Port 0 showed 10 until now, so waiting for 3 cannot succeed on the old list.
    Reload([&] { return d.ListRowCount(k185Map) == Ports() && Co(*page, 0) == "3"; });
    EXPECT_EQ(Co(*page, 1), kCiduNotAssigned) << "read afresh";
    EXPECT_EQ(Co(*page, Ports() - 1), kCiduNotAssigned);
    EXPECT_EQ(d.ListCell(k185Map, Ports() - 1, 0), CString(std::to_string(Ports() - 1).c_str()));
    EXPECT_EQ(d.Text(k185SerialPort), "COM2");
    Press(*page, -1, k185SetCoRange);
    EXPECT_EQ(boxes.LastText(), kCiduSelectFirstPort) << "the port chosen before the read is chosen no more";
}

TEST_P(CiduSession, PortsFromSixtyFourAreShownButNotChanged) {
    if (Small()) GTEST_SKIP() << "VARO-S has 40 ports";
    // Leaves the whole map unassigned, so that no number used below is refused as taken.
    HoldMap(std::vector<WORD>(65, 0));
    auto* page = Open185();
    ASSERT_NE(page, nullptr);
    // Port 63 is the last one that Apply sends, hence the last that can be edited.
    AddCo(*page, 63, "5");
    EXPECT_EQ(Co(*page, 63), "5");
    for (int button : {k185AddCo, k185RemoveCo}) {
        // No dialog is announced: on port 64 the page refuses before asking for a number.
        Press(*page, 64, button);
        EXPECT_EQ(boxes.LastText(), kCiduPortNotWritten);
    }
    EXPECT_EQ(Co(*page, 64), kCiduNotAssigned);
    // A range from port 0 fills at most ports 0 to 63.
    Press(*page, 0, k185SetCoRange, IDD_CO_LINE_RANGE, Range(101, 170));
    EXPECT_EQ(Co(*page, 63), "164");
    EXPECT_EQ(Co(*page, 64), kCiduNotAssigned);
}

TEST_P(CiduSession, VaroSRefusesTheSerialPortsItLacksAndTheTypeIINeedsItsVersion) {
    auto* page = Open185();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Position 2 is accepted on all models; 3 and 4 bring a warning on VARO-S alone. The warning
    // does not undo the choice, so position 4 is still chosen when Apply is pressed.
    for (int position : {2, 3, 4}) {
        boxes.Clear();
        ASSERT_TRUE(d.ChooseComboIndex(k185SerialPort, position));
        PumpEvents();
        const bool warned = Small() && position >= 3;
        EXPECT_EQ(boxes.Count(), warned ? 1 : 0) << "position " << position;
        if (warned) { EXPECT_EQ(boxes.LastText(), kCiduVaroSPortChosen); }
    }
    // COM5 chosen.
    PressApply(kCategory, !Small());
    if (Small()) {
        EXPECT_EQ(boxes.LastText(), kCiduVaroSPort);
        // The refusal covers the whole page: neither the attributes nor a first part of the map
        // goes out.
        EXPECT_TRUE(SentWith(kCiduBasic, kSimWrite).empty());
        EXPECT_TRUE(SentWith(kCiduMap, 0x11).empty());
    } else {
        EXPECT_EQ(Store().Get({kCiduBasic, 0, 0})[2], 4);
    }

    boxes.Clear();
    // Here the version decides, not the model, and the message comes with the choice, without an
    // Apply.
    ASSERT_TRUE(d.ChooseComboIndex(k185UsageTypeII, 1));
    PumpEvents();
    if (At("2.0As")) {
        EXPECT_EQ(boxes.Count(), 0);
    } else {
        EXPECT_EQ(boxes.LastText(), kCiduTypeIIVersion);
    }
}

TEST_P(CiduSession, InitializeAsksThenClearsAndReadsBoth) {
    // These values and the map differ from what the initialisation leaves behind, so the checks at
    // the end cannot pass on old contents.
    Store().Set({kCiduBasic, 0, 0}, {0, 1, 2, 1});
    HoldMap({9, 8});
    auto* page = Open185();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(Co(*page, 0), "9");

    // Answering No must leave the system alone: the question appears and no write follows.
    boxes.QueueAnswer(IDNO);
    Press(*page, -1, k185Initialize);
    EXPECT_EQ(boxes.LastText(), kCiduInitializeQuestion);
    EXPECT_TRUE(SentWith(kCiduBasic, kSimWrite).empty());

    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(d.Click(k185Initialize));
    // The second map request is the read that follows the initialisation, the first being that of
    // the opening. Waiting for "1" in place of the held 9 makes sure that the list has been filled
    // from it.
    ASSERT_TRUE(
        PumpUntil([&] { return Sent(kCiduMap).size() == 2u && !app->IsWaitDialogOpen() && Co(*page, 0) == "1"; }));
    ASSERT_FALSE(boxes.Records().empty());
    EXPECT_EQ(boxes.Records()[0].caption, "VARO Caldra");
    const auto writes = SentWith(kCiduBasic, kSimWrite);
    ASSERT_EQ(writes.size(), 1u);
    // Item 0xFF with no data sets the initialisation apart from an ordinary write of the
    // attributes, which carries three or four bytes.
    EXPECT_EQ(writes[0].item, 0xFF);
    EXPECT_TRUE(writes[0].data.empty());
    EXPECT_EQ(Co(*page, 1), "2") << "the system's own map again";
    EXPECT_EQ(d.Text(k185Usage), "ON");
}

TEST_P(CiduSession, ARefusedAttributesReadDoesNotSwapTheReplies) {
    Store().Set({kCiduBasic, 0, 0}, {0, 1, 1, 1});
    HoldMap({4, 5});
    SimFaults faults;
    faults.refuseRead = {kCiduBasic};
    system.SetFaults(faults);
    // The page is opened by hand because Open185 waits for a filled page, which the refused
    // attributes read prevents.
    ASSERT_EQ(frame->OpenPgmWindow(kTitle, kCategory, 185), 1);
    ASSERT_TRUE(PumpUntil([&] {
        // Looked up anew in each round, since the page may not exist yet; the null check must come
        // before its list is touched.
        auto* page = OpenPgmPage<C185Page>(kCategory, 185);
        return page && Sent(kCiduMap).size() == 1u && !app->IsWaitDialogOpen() &&
               DialogDriver(*page).ListRowCount(k185Map) == Ports();
    }));
    auto* page = OpenPgmPage<C185Page>(kCategory, 185);
    DialogDriver d(*page);
    EXPECT_EQ(Co(*page, 0), "4") << "the map shown as the map";
    EXPECT_EQ(d.Text(k185Usage), "") << "the map not taken for the attributes";
    // One missing read blocks Apply for the whole page. Otherwise attributes nobody has read would
    // be written along with a good map.
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(SentWith(kCiduBasic, kSimWrite).empty());

    // With the fault lifted, a reload is enough to recover: the attributes appear, byte 2 as COM1,
    // and the map is still right.
    system.SetFaults({});
    Reload([&] { return page->IsFilled(); });
    EXPECT_EQ(d.Text(k185Usage), "OFF");
    EXPECT_EQ(d.Text(k185SerialPort), "COM1");
    EXPECT_EQ(Co(*page, 1), "5");
}

// Covers the three models with all fields present, and 2.0Ar, the last version before 2.0As, on a
// model with restricted serial ports and on one without.
INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, CiduSession,
                         ::testing::Values(ModelVersion{"VARO-S", "2.2Ah"}, ModelVersion{"VARO-M", "2.2Ah"},
                                           ModelVersion{"VARO-L", "2.2Ah"}, ModelVersion{"VARO-S", "2.0Ar"},
                                           ModelVersion{"VARO-M", "2.0Ar"}),
                         [](const auto& info) { return TestName(info.param); });

// ---- PGM 186 and 187 ----

using DcobSession = CiduDcobSession;

TEST_P(DcobSession, SystemAttributesRoundTripAndTheCoTypeFollowsTheVersion) {
    // CO type Italy, metering, R2 timers 5 5 5 3, ready 300, dial tone 3, 1, 1, DNIS 2, CLI 5.
    Store().Set({kDcob, 0, 0}, {1, 1, 5, 5, 5, 3, 0x01, 0x2C, 3, 1, 1, 2, 5});
    auto* page = OpenPage<C186Page>(kTitle, kCategory, 186, [](C186Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1171), "300");
    EXPECT_EQ(d.Text(1175), "ON") << "any value but 0 is ON";
    EXPECT_EQ(d.Text(1170), "3");
    // From 2.2Ah the type belongs to page 187, so this page shows a pointer to it in a disabled
    // box and says so in a message. Below that version the type is chosen here.
    if (At("2.2Ah")) {
        EXPECT_EQ(d.Text(k186CoType), "Check PGM187-F4");
        EXPECT_FALSE(d.IsEnabled(k186CoType));
        EXPECT_EQ(boxes.LastText(), kDcobTypeInPgm187);
    } else {
        EXPECT_EQ(d.Text(k186CoType), "Italy");
        EXPECT_TRUE(d.IsEnabled(k186CoType));
    }
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("186")))); }

    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    auto writes = SentWith(kDcob, kSimWrite);
    ASSERT_EQ(writes.size(), 1u);
    // The first byte is the type: 1 for Italy as read, but 0 from 2.2Ah, where this page no longer
    // sets it. The 300 goes as 0x01, 0x2C, since 1 * 256 + 44 = 300. DNIS was read as 2 and shown
    // as ON, and ON is written as 1.
    EXPECT_EQ(writes[0].data, Bytes({BYTE(At("2.2Ah") ? 0 : 1), 1, 5, 5, 5, 3, 0x01, 0x2C, 3, 1, 1, 1, 5}))
        << "the ready timer as two bytes, DNIS written as 1";

    if (!At("2.2Ah")) {
        // Below 2.2Ah this entry can be chosen but is no type to store, so Apply refuses it and
        // the count of writes stays at one.
        ASSERT_TRUE(d.ChooseComboIndex(k186CoType, k186CoTypeElsewhere));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kDcobTypeNotValid);
        EXPECT_EQ(SentWith(kDcob, kSimWrite).size(), 1u);
    }
}

TEST_P(DcobSession, AttributesApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kDcob};
    system.SetFaults(faults);
    ASSERT_EQ(frame->OpenPgmWindow(kTitle, kCategory, 186), 1);
    // Waits for the request and the end of the exchange; a wait for a filled page would not end,
    // as the read is refused.
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kDcob).empty() && !app->IsWaitDialogOpen(); }));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(SentWith(kDcob, kSimWrite).empty());
}

TEST_P(DcobSession, CoLineAttributesReadAndWriteARange) {
    // Both lines get the same values, so the page shows the same whichever line of the range it
    // takes them from.
    for (WORD line : {3, 4}) Store().Set({kDcobLine, 0, line}, {2, 1, 6, 1});
    // The page counts as ready at once, because it has nothing to read until a range is entered.
    auto* page = OpenPage<C187Page>(kTitle, kCategory, 187, [](C187Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kDcobLine).empty()) << "nothing is read before a range is chosen";
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kEnterValidCoRange);

    dialogs.Expect(IDD_CO_LINE_RANGE, Range(3, 4));
    ASSERT_TRUE(DialogDriver(*page).Click(k187RangeHeader.setting));
    // The range members must match and the wait dialog be closed before the fields are compared;
    // until then they may not show the reply.
    ASSERT_TRUE(PumpUntil([&] { return page->m_from == 3 && page->m_to == 4 && !app->IsWaitDialogOpen(); }));
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1361), "RFC");
    EXPECT_EQ(d.Text(1362), "DTMF");
    EXPECT_EQ(d.Text(1363), "6");
    // The type control is the counterpart of the one on page 186: usable here from 2.2Ah, disabled
    // below.
    EXPECT_EQ(d.IsEnabled(1564), bool(At("2.2Ah")));
    if (At("2.2Ah")) { EXPECT_EQ(d.Text(1564), "1(Italy)"); }
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("187")))); }

    // The list starts at 1, so position 14 stands for the value 15, which is what the write
    // carries.
    ASSERT_TRUE(d.ChooseComboIndex(1363, 14));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const auto writes = SentWith(kDcobLine, kSimWrite);
    ASSERT_EQ(writes.size(), 1u);
    // The range leads as two 16-bit numbers, 0, 3 and 0, 4, followed by the values. The type comes
    // last and is left out below 2.2Ah, although the stored lines have it.
    EXPECT_EQ(writes[0].data, At("2.2Ah") ? Bytes({0, 3, 0, 4, 2, 1, 15, 1}) : Bytes({0, 3, 0, 4, 2, 1, 15}));
    // A single request changes both lines; the page does not send one for each.
    for (WORD line : {3, 4}) EXPECT_EQ(Store().Get({kDcobLine, 0, line})[2], 15) << "line " << line;
}

INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, DcobSession,
                         ::testing::Values(ModelVersion{"VARO-S", "2.2Ag"}, ModelVersion{"VARO-M", "2.2Ah"},
                                           ModelVersion{"VARO-L", "2.2Ag"}, ModelVersion{"VARO-L", "2.2Ba"}),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
