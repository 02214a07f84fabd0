// PGM 324, the network numbering plan table, against the simulated system on each side
// of the versions that change a bin's record (2.1Aa, 2.2Ah, 2.2Ba), as the operator uses
// it: nothing read when shown, a bin chosen and read, a calling number and addresses
// written and read back, the page's refusals, Delete; on a hotel system the page's own
// refusal of a read.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimNetworkHandler.h"
#include "pages/324Page.h"
#include "ui/IPAddressCtrl.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using SimNetworkHandler::kNumberingPlan;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kNetwork = "Network";
constexpr int kCategory = 9;

struct PlanCase {
    const char* model;
    const char* version;
    int lowestDialBin;
};

class NumberingPlanPageTest : public PageSessionFixture, public ::testing::WithParamInterface<PlanCase> {
protected:
    NumberingPlanPageTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    bool AtLeast(const char* version) const { return app->LogonState().IsMpbVersionAtLeast(version) != 0; }
    C324Page* Open() { return OpenPage<C324Page>(kNetwork, kCategory, 324, [](C324Page&) { return true; }); }
    // Chooses the bin and reads it; done tells when the reply has been shown.
    bool ReadBin(C324Page& page, int bin, const std::function<bool()>& done) {
        DialogDriver d(page);
        if (!d.ChooseComboIndex(kPlanBinList, bin) || !d.Click(kPlanSelectBin)) return false;
        return PumpUntil([&] { return done() && !app->IsWaitDialogOpen(); });
    }
    SimRequest LastWrite() const {
        const std::vector<SimRequest> sent = Sent(kNumberingPlan);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return *r;
        return {};
    }
    static Bytes Address(C324Page& page, int id) {
        BYTE f[4] = {};
        page.GetControl<CIPAddressCtrl>(id)->GetAddress(f[0], f[1], f[2], f[3]);
        return Bytes(f, f + 4);
    }
    // What a write's data holds before its address part: group, dial bin, usage,
    // destination, code, and the repeat and type the version has.
    Bytes Fixed(BYTE group, WORD dialBin, BYTE usage, const Bytes& destination, const Bytes& code, BYTE repeat,
                BYTE type) const {
        Bytes bytes{group, BYTE(dialBin >> 8), BYTE(dialBin), usage};
        bytes.insert(bytes.end(), destination.begin(), destination.end());
        Bytes codes = code;
        codes.resize(16, 0);
        bytes.insert(bytes.end(), codes.begin(), codes.end());
        if (AtLeast("2.1Aa")) bytes.push_back(repeat);
        if (AtLeast("2.2Ba")) bytes.push_back(type);
        return bytes;
    }
    void ApplyRefused(const char* message) {
        const size_t writes = WritesOf(kNumberingPlan);
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), message);
        EXPECT_EQ(WritesOf(kNumberingPlan), writes) << "a refused bin was written";
    }
};

TEST_P(NumberingPlanPageTest, NumberAndAddressBinsWrittenAndReadBack) {
    const PlanCase& c = GetParam();
    const bool typed = AtLeast("2.2Ba"), fourAddresses = AtLeast("2.2Ah"), repeat = AtLeast("2.1Aa");
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kNumberingPlan).empty()) << "the page reads nothing when shown";
    ApplyRefused("Select the Bin Number!!");
    boxes.Clear();
    ASSERT_TRUE(d.Click(kPlanDelete));
    EXPECT_EQ(boxes.LastText(), "Select Board Index!");
    // A bin chosen but never read has no system usage.
    ASSERT_TRUE(d.ChooseComboIndex(kPlanBinList, 3));
    ApplyRefused("Select the System Usage field!!");

    // Bin 0 holds a calling number.
    ASSERT_TRUE(ReadBin(*page, 0, [&] { return d.Text(kPlanCode) == "7"; }));
    EXPECT_EQ(d.Text(kPlanNetCoGroup), "1");
    EXPECT_EQ(d.Text(kPlanAlternateDialBin), "2000");
    EXPECT_EQ(d.Text(kPlanSystemUsage), "NET");
    EXPECT_EQ(d.Text(kPlanNetCoType), typed ? "PRI" : "N/A");
    EXPECT_EQ(d.Text(kPlanDigitRepeat), repeat ? "NO" : "Not Available");
    EXPECT_EQ(d.Text(kPlanCallingNumber), "100");
    EXPECT_TRUE(d.IsEnabled(kPlanCallingNumber));
    EXPECT_FALSE(d.IsEnabled(kPlanAddresses[0]));

    ASSERT_TRUE(d.SetText(kPlanCode, "9P"));
    ApplyRefused("'P' is not valid digit");
    ASSERT_TRUE(d.SetText(kPlanCode, "9*1"));
    ASSERT_TRUE(d.SetText(kPlanCallingNumber, "12*"));
    ApplyRefused(typed ? "You entered invalid digits.\n" : "'*' is not valid digit");
    ASSERT_TRUE(d.SetText(kPlanCallingNumber, "505"));
    ASSERT_TRUE(d.SetText(kPlanAlternateDialBin, std::to_string(c.lowestDialBin - 1).c_str()));
    ApplyRefused("Invalid Bin number!!!");
    ASSERT_TRUE(d.SetText(kPlanAlternateDialBin, std::to_string(c.lowestDialBin).c_str()));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    Bytes expected = Fixed(1, WORD(c.lowestDialBin), 0, {10, 0, 0, 2}, {9, 11, 1}, 0, 0);
    expected.insert(expected.end(), {5, 10, 5});
    EXPECT_EQ(LastWrite().item, 0);
    EXPECT_EQ(LastWrite().data, expected);
    ASSERT_TRUE(d.SetText(kPlanCode, ""));
    ASSERT_TRUE(ReadBin(*page, 0, [&] { return d.Text(kPlanCode) == "9*1"; }));
    EXPECT_EQ(d.Text(kPlanCallingNumber), "505");

    // Bin 5 holds addresses (PSTN below 2.2Ba, VOIB from it), no group and no dial bin.
    const Bytes addresses{10, 1, 1, 1, 10, 2, 2, 2, 10, 3, 3, 3, 10, 4, 4, 4};
    Bytes held = Fixed(255, 0xFFFF, 1, {10, 0, 0, 9}, {4}, 1, 1);
    held.resize(26, 1);
    held.insert(held.end(), addresses.begin(), addresses.begin() + (fourAddresses ? 16 : 4));
    Stored().Set({kNumberingPlan, 5, 0}, held);
    ASSERT_TRUE(ReadBin(*page, 5, [&] { return d.Text(kPlanCode) == "4"; }));
    EXPECT_EQ(d.Text(kPlanNetCoGroup), "N/A");
    EXPECT_EQ(d.Text(kPlanAlternateDialBin), "") << "no alternate dial bin shows empty";
    EXPECT_EQ(d.Text(kPlanSystemUsage), "PSTN");
    EXPECT_FALSE(d.IsEnabled(kPlanCallingNumber));
    EXPECT_TRUE(d.IsEnabled(kPlanAddresses[0]));
    // Only the addresses a write sends can be edited: four from 2.2Ba, else the first.
    EXPECT_EQ(d.IsEnabled(kPlanAddresses[3]), typed);
    EXPECT_EQ(d.SetText(kPlanAddresses[1], "10.9.9.9"), typed);
    EXPECT_EQ(Address(*page, kPlanAddresses[0]), (Bytes{10, 1, 1, 1}));
    const Bytes second = typed ? Bytes{10, 9, 9, 9} : fourAddresses ? Bytes{10, 2, 2, 2} : Bytes{0, 0, 0, 0};
    EXPECT_EQ(Address(*page, kPlanAddresses[1]), second);
    if (typed) {
        ASSERT_TRUE(d.SetText(kPlanAddresses[1], "10.2.2.2"));
    }
    EXPECT_EQ(Address(*page, kPlanAddresses[2]), fourAddresses ? (Bytes{10, 3, 3, 3}) : (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Address(*page, kPlanAddresses[3]), fourAddresses ? (Bytes{10, 4, 4, 4}) : (Bytes{0, 0, 0, 0}));
    // Another usage changes the address part only where the usage is its selector.
    ASSERT_TRUE(d.ChooseComboItem(kPlanSystemUsage, "NET"));
    EXPECT_EQ(d.IsEnabled(kPlanCallingNumber), !typed);
    ASSERT_TRUE(d.ChooseComboItem(kPlanSystemUsage, "PSTN"));
    EXPECT_FALSE(d.IsEnabled(kPlanCallingNumber));

    // An address the system cannot take is refused, naming its field, and stays as typed.
    const struct { int id; const char* typed; const char* shown; const char* message; } refusals[] = {
        {kPlanDestination, "10.0.0.300", "10.0.0.300", "Destination MPB IP must be four numbers, each 0 to 255."},
        // The control's text shows a blank field as 0; the field itself stays blank.
        {kPlanAddresses[0], "10.1..1", "10.1.0.1", "IP address 1 must be four numbers, each 0 to 255."},
    };
    for (const auto& r : refusals) {
        const CString before = d.Text(r.id);
        ASSERT_TRUE(d.SetText(r.id, r.typed));
        ApplyRefused(r.message);
        EXPECT_EQ(d.Text(r.id), r.shown);
        ASSERT_TRUE(d.SetText(r.id, before));
    }

    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // From 2.2Ba the four addresses; below it the first alone, even where four are read.
    expected = Fixed(255, 0xFFFF, 1, {10, 0, 0, 9}, {4}, 1, 1);
    expected.insert(expected.end(), addresses.begin(), addresses.begin() + (typed ? 16 : 4));
    EXPECT_EQ(LastWrite().data, expected) << "the addresses a write has, 255 and 65535 as read";
    ASSERT_TRUE(d.SetText(kPlanCode, ""));
    ASSERT_TRUE(ReadBin(*page, 5, [&] { return d.Text(kPlanCode) == "4"; }));
    // From 2.2Ah the write of the first address alone leaves the other three.
    for (size_t i = 0; i < 4; ++i) {
        const Bytes shown = fourAddresses || i == 0 ? Bytes(addresses.begin() + long(4 * i), addresses.begin() + long(4 * i + 4))
                                                    : Bytes{0, 0, 0, 0};
        EXPECT_EQ(Address(*page, kPlanAddresses[i]), shown) << "IP address " << i + 1;
    }
    ASSERT_TRUE(d.SavePng(platform::ArtefactsDir() + ("/caldra-pgm-324-" + std::string(c.model) + "-" + c.version + ".png").c_str()));

    // Delete: no group, dial bin 0, 33 zeros, and from 2.2Ba the type shown before it.
    ASSERT_TRUE(d.Click(kPlanDelete));
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen() && LastWrite().data.size() >= 33; }));
    PumpEvents();
    Bytes cleared{255, 0, 0};
    cleared.resize(36, 0);
    if (typed) cleared.push_back(1);
    EXPECT_EQ(LastWrite().item, 5);
    EXPECT_EQ(LastWrite().data, cleared);
    EXPECT_EQ(d.Text(kPlanNetCoGroup), "N/A");
    EXPECT_EQ(d.Text(kPlanCode), "");
}

TEST_P(NumberingPlanPageTest, AGroupNoEntryStandsForIsRefused) {
    Bytes held = Fixed(30, 2000, 0, {0, 0, 0, 0}, {1}, 7, 0);
    held.resize(26, 0);
    Stored().Set({kNumberingPlan, 9, 0}, held);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(ReadBin(*page, 9, [&] { return d.Text(kPlanCode) == "1"; }));
    EXPECT_EQ(d.Text(kPlanNetCoGroup), "");
    ApplyRefused("Select the Net CO Group Number!!");
    ASSERT_TRUE(d.ChooseComboItem(kPlanNetCoGroup, "3"));
    PressApply(kCategory);
    if (AtLeast("2.1Aa")) {
        // A repeat no entry stands for goes back as read.
        EXPECT_EQ(LastWrite().data.at(24), 7);
    }
}

// The dial bin edit takes digits alone from the keys; a text that is no whole number, put
// in it by any other way, is refused, never written as its leading digits nor as no dial
// bin, which would clear the one the bin holds.
TEST_P(NumberingPlanPageTest, ADialBinThatIsNoWholeNumberIsRefused) {
    const int lowest = GetParam().lowestDialBin;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(ReadBin(*page, 0, [&] { return d.Text(kPlanCode) == "7"; }));
    ASSERT_EQ(d.Text(kPlanAlternateDialBin), "2000");
    ASSERT_TRUE(d.SetText(kPlanAlternateDialBin, "2x"));
    EXPECT_EQ(d.Text(kPlanAlternateDialBin), "2") << "a key that is no digit reached the edit";

    const Bytes held = Stored().Get({kNumberingPlan, 0, 0});
    for (const char* text : {"abc", "x", " ", "-", "+0", " 0", "0x7", "2k"}) {
        page->SetDlgItemText(kPlanAlternateDialBin, text);
        ASSERT_EQ(d.Text(kPlanAlternateDialBin), text);
        ApplyRefused("Invalid Bin number!!!");
        EXPECT_EQ(d.Text(kPlanAlternateDialBin), text) << "the dial bin as typed";
    }
    EXPECT_EQ(Stored().Get({kNumberingPlan, 0, 0}), held);

    // Empty and 0 are no dial bin (65535); a whole number in the range is the dial bin.
    const std::string lowestText = std::to_string(lowest);
    const std::pair<const char*, WORD> accepted[] = {{"", 0xFFFF}, {"0", 0xFFFF}, {"0000", 0xFFFF},
                                                     {lowestText.c_str(), WORD(lowest)}};
    for (const auto& [text, written] : accepted) {
        page->SetDlgItemText(kPlanAlternateDialBin, text);
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess) << '"' << text << '"';
        const Bytes data = LastWrite().data;
        ASSERT_GE(data.size(), 3u);
        EXPECT_EQ(WORD(data[1] << 8 | data[2]), written) << '"' << text << '"';
    }
}

// The edit holds what the operator types to four digits, never what the system sent: a dial
// bin of 20000 is shown whole and refused, never written as 2000.
TEST_P(NumberingPlanPageTest, ADialBinLongerThanTheEditsLimitIsShownWholeAndRefused) {
    Bytes held = Stored().Get({kNumberingPlan, 0, 0});
    ASSERT_GE(held.size(), 3u);
    held[1] = 0x4E;  // 20000
    held[2] = 0x20;
    Stored().Set({kNumberingPlan, 0, 0}, held);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(ReadBin(*page, 0, [&] { return d.Text(kPlanCode) == "7"; }));
    EXPECT_EQ(d.Text(kPlanAlternateDialBin), "20000") << "the system's dial bin was cut to the edit's limit";
    ApplyRefused("Invalid Bin number!!!");
    EXPECT_EQ(Stored().Get({kNumberingPlan, 0, 0}), held);
}

INSTANTIATE_TEST_SUITE_P(Versions, NumberingPlanPageTest,
                         ::testing::Values(PlanCase{"VARO-S", "2.0Ba", 2000}, PlanCase{"VARO-M", "2.1Aa", 2000},
                                           PlanCase{"VARO-L", "2.2Ah", 2000}, PlanCase{"VARO-S", "2.2Ba", 2000}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& ch : name)
                                 if (ch == '-' || ch == '.') ch = '_';
                             return name;
                         });

class NumberingPlanHotelTest : public PageSessionFixture {
protected:
    NumberingPlanHotelTest() : PageSessionFixture("VARO-S-Hotel", "2.2Ah") {}
};

TEST_F(NumberingPlanHotelTest, ABinReadIsRefusedByThePage) {
    ASSERT_EQ(frame->OpenPgmWindow(kNetwork, kCategory, 324), 1);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This is not available for HOTEL system !!!");
    auto* sheet = Sheet(kCategory);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<C324Page*>(sheet->FindPgmPage(324));
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_TRUE(d.ChooseComboIndex(kPlanBinList, 1));
    boxes.Clear();
    ASSERT_TRUE(d.Click(kPlanSelectBin));
    EXPECT_EQ(boxes.LastText(), "This is not available for HOTEL system!!!");
    EXPECT_TRUE(Sent(kNumberingPlan).empty());
}
}  // namespace
