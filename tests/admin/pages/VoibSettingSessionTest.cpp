// PGM 340, the VOIB IP setting, against the simulated system: the board list by MPB
// version and model, the VOIB check on the slot the board names (on a choice, on "Get
// Selected Board" and on Apply), a board read, written in the layout of its version
// (16 bytes below 2.0Ba, 21 from it, then the password) and read back, a password past
// its 10 characters refused.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimVoipHandler.h"
#include "dialogs/TraceDlg.h"
#include "engine/ProtocolEngine.h"
#include "pages/340Page.h"
#include "ui/ComboBox.h"
#include "ui/IPAddressCtrl.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using SimVoipHandler::kNetSetting;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kNotVoib = "This board is not VOIB.\n Select VOIB...";
constexpr int kCategory = 10;
constexpr BYTE kVoib = 96;

struct BoardCase {
    const char* model;
    const char* version;
    int boards;            // entries of the board list
    const char* firstEntry;
    int voibPosition;      // a list position whose slot (position + 1) holds a VOIB
    BYTE item;             // the board number that position sends
    size_t settings;       // the bytes before the password
};

class VoibSettingTest : public PageSessionFixture, public ::testing::WithParamInterface<BoardCase> {
protected:
    VoibSettingTest() : PageSessionFixture(GetParam().model, false) {}

    void SetUp() override {
        PageSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string text = system.Model().VersionText();
        text.replace(text.size() - 5, 5, GetParam().version);
        system.SetVersionText(text);
        // The VOIB before the log-on, and slot 1 never one.
        StoreSlot(GetParam().voibPosition + 1, {kVoib, 1});
        StoreSlot(1, {0, 0});
        LogOn();
    }
    C340Page* Open() {
        if (frame->OpenPgmWindow("VoIP", kCategory, 340) != 1) return nullptr;
        PumpEvents();
        return dynamic_cast<C340Page*>(Sheet(kCategory)->FindPgmPage(340));
    }
    SimRequest LastOf(BYTE op) const {
        const std::vector<SimRequest> sent = Sent(kNetSetting);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == op) return *r;
        return {};
    }
    void Refused(const std::function<void()>& action, const char* message) {
        const size_t requests = Sent(kNetSetting).size();
        boxes.Clear();
        action();
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), message);
        EXPECT_EQ(Sent(kNetSetting).size(), requests) << "a refused board was sent";
    }
};

TEST_P(VoibSettingTest, ABoardReadWrittenAndReadBackOnlyOnAVoib) {
    const BoardCase& c = GetParam();
    const bool settings = c.settings == 21;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kNetSetting).empty()) << "the page reads nothing when shown";
    const bool bySlot = c.firstEntry == std::string("1");
    auto entry = [&](int position) {
        return bySlot ? FormatInt(position + 1) : CString::Formatted("Board %d", position + 1);
    };
    EXPECT_EQ(page->GetControl<CComboBox>(kVoipBoardList)->GetCount(), c.boards);
    ASSERT_TRUE(d.ChooseComboIndex(kVoipBoardList, c.boards - 1));
    EXPECT_EQ(d.Text(kVoipBoardList), entry(c.boards - 1));
    EXPECT_EQ(d.IsEnabled(kVoipSettings[0]), settings);

    // No board chosen yet: a fresh list.
    page->GetControl<CComboBox>(kVoipBoardList)->SetCurSel(-1);
    Refused([&] { d.Click(kVoipGetBoard); }, "Select Board Index!");
    Refused([&] { PressApply(kCategory, false); }, "Select Board Index!");
    // Slot 1 holds no VOIB: refused on the choice, on the read and on Apply.
    Refused([&] { d.ChooseComboIndex(kVoipBoardList, 0); }, kNotVoib);
    Refused([&] { d.Click(kVoipGetBoard); }, kNotVoib);
    Refused([&] { PressApply(kCategory, false); }, kNotVoib);

    // The VOIB, its codec 0 shown as G.723.1.
    Bytes held{10, 0, 0, 7, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2};
    if (settings) held.insert(held.end(), {0, 20, 1, 0, 1});
    else held.resize(21, 0);
    held.insert(held.end(), {'p', 'w'});
    Stored().Set({kNetSetting, c.item, 0}, held);
    ASSERT_TRUE(d.ChooseComboIndex(kVoipBoardList, c.voibPosition));
    ASSERT_TRUE(d.Click(kVoipGetBoard));
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kVoipPassword) == "pw" && !app->IsWaitDialogOpen(); }));
    EXPECT_EQ(LastOf(kSimRead).item, c.item);
    EXPECT_EQ(d.Text(kVoipBoardList), entry(c.voibPosition));
    if (settings) {
        EXPECT_EQ(d.Text(kVoipSettings[0]), "G.723.1");
        EXPECT_EQ(d.Text(kVoipSettings[1]), "20");
        EXPECT_EQ(d.Text(kVoipSettings[2]), "ON");
        EXPECT_EQ(d.Text(kVoipSettings[4]), "HIGH");
    }

    // An address the system cannot take is refused, naming its field, and stays as typed.
    const struct { int field; const char* typed; const char* message; } refusals[] = {
        {0, "192.168.0.999", "IP Address must be four numbers, each 0 to 255."},
        {2, "256.255.255.0", "Subnet Mask must be four numbers, each 0 to 255."},
        {3, "10.0.0.", "DNS Address must be four numbers, each 0 to 255."},
    };
    for (const auto& r : refusals) {
        const CString before = d.Text(kVoipAddresses[r.field]);
        ASSERT_TRUE(d.SetText(kVoipAddresses[r.field], r.typed));
        const CString shown = d.Text(kVoipAddresses[r.field]);
        Refused([&] { PressApply(kCategory, false); }, r.message);
        EXPECT_EQ(d.Text(kVoipAddresses[r.field]), shown);
        ASSERT_TRUE(d.SetText(kVoipAddresses[r.field], before));
    }

    page->GetControl<CIPAddressCtrl>(kVoipAddresses[0])->SetAddress(172, 16, 5, 5);
    ASSERT_TRUE(d.SetText(kVoipPassword, "trace12345"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    Bytes expected{172, 16, 5, 5, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2};
    if (settings) expected.insert(expected.end(), {1, 20, 1, 0, 1});
    for (char ch : std::string("trace12345")) expected.push_back(BYTE(ch));
    EXPECT_EQ(LastOf(kSimWrite).item, c.item);
    EXPECT_EQ(LastOf(kSimWrite).data, expected) << "the codec 0 written as 1";

    ASSERT_TRUE(d.SetText(kVoipPassword, ""));
    ASSERT_TRUE(d.Click(kVoipGetBoard));
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kVoipPassword) == "trace12345" && !app->IsWaitDialogOpen(); }));
    BYTE f[4] = {};
    page->GetControl<CIPAddressCtrl>(kVoipAddresses[0])->GetAddress(f[0], f[1], f[2], f[3]);
    EXPECT_EQ(Bytes(f, f + 4), (Bytes{172, 16, 5, 5}));
    ASSERT_TRUE(d.SavePng(platform::ArtefactsDir() + ("/caldra-pgm-340-" + std::string(c.model) + "-" + c.version + ".png").c_str()));
}

// A trace password past the edit's 10 characters, as the system may hold it, is shown
// whole and refused with the length message, nothing sent, never written cut to 10 as a
// success. One of 10 is written whole, and masked in the packet trace.
TEST_P(VoibSettingTest, APasswordPastTenCharactersIsRefusedNeverCut) {
    const BoardCase& c = GetParam();
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    const bool settings = c.settings == 21;
    // The system keeps the five settings' places below 2.0Ba too; a write there carries none.
    const Bytes addresses{10, 0, 0, 7, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2};
    const Bytes five = settings ? Bytes{1, 20, 1, 0, 1} : Bytes(5, 0);
    const struct {
        std::string password;
        bool written;
    } cases[] = {{"trace12345", true}, {"trace123456", false}};
    for (const auto& r : cases) {
        Bytes held = addresses, written = addresses;
        held.insert(held.end(), five.begin(), five.end());
        if (settings) written = held;
        held.insert(held.end(), r.password.begin(), r.password.end());
        written.insert(written.end(), r.password.begin(), r.password.end());
        Stored().Set({kNetSetting, c.item, 0}, held);
        ASSERT_TRUE(d.SetText(kVoipPassword, ""));
        ASSERT_TRUE(d.ChooseComboIndex(kVoipBoardList, c.voibPosition));
        ASSERT_TRUE(d.Click(kVoipGetBoard));
        ASSERT_TRUE(PumpUntil([&] { return !d.Text(kVoipPassword).IsEmpty() && !app->IsWaitDialogOpen(); }));
        ASSERT_EQ(d.Text(kVoipPassword), r.password.c_str()) << "shown whole";

        const size_t requests = Sent(kNetSetting).size();
        CProtocolEngine::Get()->GetTraceDlg()->OnClear();
        PressApply(kCategory, r.written);
        if (r.written) {
            EXPECT_EQ(boxes.LastText(), kSuccess);
            EXPECT_EQ(LastOf(kSimWrite).data, written);
            EXPECT_EQ(Stored().Get({kNetSetting, c.item, 0}), held);
            // The write as traced: its last ten bytes, the password's, are "**".
            std::string traced;
            bool inWrite = false;
            for (const CString& line : CProtocolEngine::Get()->GetTraceDlg()->GetLines()) {
                if (line.Left(1) == "[") inWrite = line == "[PROGRAM Number 340 VOIP Network Setting req]==>";
                else if (inWrite) traced += line.c_str();
            }
            std::string masked;
            for (int i = 0; i < 10; ++i) masked += "**  ";
            ASSERT_GE(traced.size(), masked.size()) << "the write was not traced";
            EXPECT_EQ(traced.substr(traced.size() - masked.size()), masked) << traced;
            EXPECT_EQ(traced.find("**"), traced.size() - masked.size()) << traced;
            continue;
        }
        EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 10)");
        EXPECT_EQ(boxes.Count(), 1) << "no success besides the refusal";
        EXPECT_EQ(Sent(kNetSetting).size(), requests) << "refused, yet sent";
        EXPECT_EQ(Stored().Get({kNetSetting, c.item, 0}), held) << "the password the system holds changed";
        EXPECT_EQ(d.Text(kVoipPassword), r.password.c_str()) << "left as shown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VoibSettingTest,
    ::testing::Values(BoardCase{"VARO-L", "2.2Aa", 54, "1", 39, 40, 21},      // a VOIB above slot 27
                      BoardCase{"VARO-M", "2.2Bc", 27, "1", 2, 3, 21},
                      BoardCase{"VARO-M", "2.0Ce", 3, "Board 1", 1, 1, 21},  // "Board 2": slot 2, item 1
                      BoardCase{"VARO-S", "2.0Ab", 2, "Board 1", 1, 1, 16}),
    [](const auto& info) {
        std::string name = std::string(info.param.model) + "_" + info.param.version;
        for (char& ch : name)
            if (ch == '-' || ch == '.') ch = '_';
        return name;
    });
// The system as the demo starts it (a VARO-M, nothing stored) has a VOIB to try the page on.
class VoibOnTheDemoSystemTest : public PageSessionFixture {
protected:
    VoibOnTheDemoSystemTest() : PageSessionFixture("VARO-M") {}
};

TEST_F(VoibOnTheDemoSystemTest, SlotFourHoldsAVoibThatIsRead) {
    ASSERT_EQ(frame->OpenPgmWindow("VoIP", kCategory, 340), 1);
    PumpEvents();
    auto* page = dynamic_cast<C340Page*>(Sheet(kCategory)->FindPgmPage(340));
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    boxes.Clear();
    ASSERT_TRUE(d.ChooseComboItem(kVoipBoardList, "4"));
    ASSERT_TRUE(d.Click(kVoipGetBoard));
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kVoipPassword) == "voib" && !app->IsWaitDialogOpen(); }));
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().c_str();
    EXPECT_EQ(d.Text(kVoipAddresses[0]), "192.168.0.104");
}
}  // namespace
