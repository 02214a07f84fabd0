/*
 * Checks the LAN settings dialog and the address rules it shares with the LAN link. The fixture
 * tests write addresses to the profile, open the dialog through the link manager with a scripted
 * operator, then read the profile back to see what was stored. The plain tests call the static
 * functions for history order and address checking directly, with tables of input and result. The
 * last test joins both halves: an address typed in the dialog is then used by the link to reach a
 * real listener.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include "protocol/LoopbackListener.h"
#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "dialogs/LanSettingDlg.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LanSocket.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

using platform::DialogDriver;

namespace {
struct LanSettingFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        // The profile may still hold what an earlier test stored, so entries 0 to 6 are blanked.
        // Seven is the most a test here writes: six stored addresses and a new one.
        for (int i = 0; i < 7; ++i) host.app.WriteProfileString("Server", CString::Formatted("History %d", i), "");
    }
    // Entries past the end of the list stay blank from SetUp.
    void StoreHistory(const std::vector<const char*>& entries) {
        for (size_t i = 0; i < entries.size(); ++i)
            host.app.WriteProfileString("Server", CString::Formatted("History %zu", i), entries[i]);
    }
    // An entry that is blank or absent reads as "", so asking for one more than expected shows
    // that nothing was written past the end.
    std::vector<CString> History(int count) {
        std::vector<CString> out;
        for (int i = 0; i < count; ++i)
            out.push_back(host.app.GetProfileString("Server", CString::Formatted("History %d", i), ""));
        return out;
    }
    // Opens the LAN settings as the connection type dialog's settings button does.
    int OpenSettings(platform::ScriptedDialogs::Filler fill) {
        platform::ScriptedDialogs dialogs;
        // The script has to be queued before Setting runs, as the dialog is opened and closed
        // inside that call.
        dialogs.Expect(IDD_SABREL_LAN_SETTING, std::move(fill));
        int result = host.Engine().GetLinkManager().Setting(kLinkLan);
        // A script still pending means that the dialog was never shown and none of the checks in
        // the filler ran, which would otherwise pass unnoticed.
        EXPECT_TRUE(dialogs.Pending().empty()) << "the LAN settings dialog never opened";
        return result;
    }
    // Declared before the host, so it is there before the host is built and until after it is
    // gone.
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST(LanSettingHistoryTest, EnteredAddressGoesOnTopAndTheRestKeepTheirOrder) {
    using H = std::vector<CString>;
    // An address already stored is moved, not doubled: "c" entered over a, b, c gives c, a, b.
    // Nothing is cut off here, so six entries and a new one give seven.
    const struct { H before; const char* entered; H after; } cases[] = {
        {{"a", "b", "c"}, "c", {"c", "a", "b"}},
        {{"a", "b", "c"}, "a", {"a", "b", "c"}},
        {{"a", "b"}, "new", {"new", "a", "b"}},
        {{}, "x", {"x"}},
        {{"a", "b", "c", "d", "e", "f"}, "g", {"g", "a", "b", "c", "d", "e", "f"}},
        {{"10.0.0.1"}, "10.0.0.1 ", {"10.0.0.1 ", "10.0.0.1"}},  // only the exact text moves
    };
    for (const auto& c : cases) EXPECT_EQ(CLanSettingDlg::UpdateHistory(c.before, c.entered), c.after) << c.entered;
}

TEST_F(LanSettingFixture, DialogShowsTheHistoryNewestFirstAndThePort) {
    // The blank second entry is a gap: the dialog has to pass over it and still list the third.
    StoreHistory({"10.0.0.1", "", "10.0.0.3"});
    OpenSettings([](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "LAN Setting");
        EXPECT_EQ(d.Text(CLanSettingDlg::IDC_LAN_ADDRESS_LABEL), "IP Address:");
        EXPECT_EQ(d.Text(CLanSettingDlg::IDC_LAN_PORT_LABEL), "Port Number:");
        EXPECT_EQ(d.Text(CLanSettingDlg::IDC_LAN_ADDRESS), "10.0.0.1");
        EXPECT_EQ(d.Text(CLanSettingDlg::IDC_LAN_PORT), "5103");
        EXPECT_FALSE(d.IsEnabled(CLanSettingDlg::IDC_LAN_PORT));
        EXPECT_TRUE(d.ChooseComboItem(CLanSettingDlg::IDC_LAN_ADDRESS, "10.0.0.3"));
        EXPECT_FALSE(d.ChooseComboItem(CLanSettingDlg::IDC_LAN_ADDRESS, "")) << "empty entries are skipped";
        d.SavePng(platform::ArtefactsDir() + "/sabrel-lan-setting.png");
        d.Cancel();
    });
}

TEST_F(LanSettingFixture, PickingTheThirdAddressMovesItToTheTop) {
    StoreHistory({"a.example", "b.example", "c.example"});
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  d.ChooseComboItem(CLanSettingDlg::IDC_LAN_ADDRESS, "c.example");
                  d.Ok();
              }),
              1);
    // The fourth entry is still blank, so the picked address was moved and its old place closed
    // up.
    EXPECT_EQ(History(4), (std::vector<CString>{"c.example", "a.example", "b.example", ""}));
}

TEST_F(LanSettingFixture, NewAddressWithSixStoredWritesSevenAndTheNextDialogShowsSix) {
    StoreHistory({"h0", "h1", "h2", "h3", "h4", "h5"});
    OpenSettings([](DialogDriver& d) {
        d.SetText(CLanSettingDlg::IDC_LAN_ADDRESS, "192.168.1.20");
        d.Ok();
    });
    // All seven are stored, though the dialog lists fewer.
    EXPECT_EQ(History(7), (std::vector<CString>{"192.168.1.20", "h0", "h1", "h2", "h3", "h4", "h5"}));
    OpenSettings([](DialogDriver& d) {
        EXPECT_TRUE(d.ChooseComboItem(CLanSettingDlg::IDC_LAN_ADDRESS, "h4"));
        EXPECT_FALSE(d.ChooseComboItem(CLanSettingDlg::IDC_LAN_ADDRESS, "h5"));
        d.Cancel();
    });
}

TEST_F(LanSettingFixture, CancelWritesNothingAndIsNoFailure) {
    StoreHistory({"keep.example"});
    // Cancel gives 1 just as OK does, so the result does not tell whether anything was saved; the
    // history does.
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  d.SetText(CLanSettingDlg::IDC_LAN_ADDRESS, "other.example");
                  d.Cancel();
              }),
              1);
    EXPECT_EQ(History(2), (std::vector<CString>{"keep.example", ""}));
    // Through the engine, the operator's Cancel brings no failure message.
    for (auto close : {&DialogDriver::Cancel, &DialogDriver::CloseBox}) {
        platform::ScriptedDialogs dialogs;
        // The loop variable is a pointer to a member function, so one script serves both the
        // Cancel button and the close box.
        dialogs.Expect(IDD_SABREL_LAN_SETTING, [close](DialogDriver& d) { (d.*close)(); });
        host.Engine().OpenLinkSetting(kLinkLan);
        EXPECT_TRUE(dialogs.Pending().empty());
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().c_str();
}

TEST(LanSettingAddressTest, NumbersMustBeAnAddressAnythingElseIsAName) {
    const struct { const char* entered; bool taken; } cases[] = {
        {"192.168.0.10", true}, {"0.0.0.0", true},       {"255.255.255.255", true}, {"pbx.example", true},
        {"localhost", true},    {"10.0.0.1a", true},     {"999.1.1", false},        {"10.0.0.256", false},
        {"10.0.0", false},      {"10.0.0.1.5", false},   {"10..0.1", false},        {" 10.0.0.300 ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CLanSettingDlg::IsAddressOrName(c.entered), c.taken) << c.entered;
}

TEST_F(LanSettingFixture, AnAddressThatIsNotFourNumbersOfAtMost255IsRefusedAndKept) {
    StoreHistory({"10.0.0.1"});
    for (const char* entered : {"999.1.1", "10.0.0.300", "0xa.1", "0x7f.0.0.010"}) {
        // Without this, the message of the pass before could satisfy the check on LastText.
        boxes.Clear();
        OpenSettings([entered, this](DialogDriver& d) {
            d.SetText(CLanSettingDlg::IDC_LAN_ADDRESS, entered);
            d.Ok();
            EXPECT_EQ(boxes.LastText(), "IP Address must be four numbers, each 0 to 255, or a host name.");
            EXPECT_EQ(d.Text(CLanSettingDlg::IDC_LAN_ADDRESS), entered) << "the dialog stays with what was typed";
            // The refused OK leaves the dialog open, so the script has to end it itself.
            d.Cancel();
        });
        EXPECT_EQ(History(2), (std::vector<CString>{"10.0.0.1", ""})) << entered << " went into the history";
    }
}

TEST(LanSettingAddressTest, TheCheckReadsNumbersAsDecimalAndDropsTheBlanksAround) {
    // No value means refused; an empty text means that nothing but blanks was entered. Leading
    // zeros are dropped and not read as octal, so "077" becomes 77, but a part of four digits such
    // as "0010" is refused.
    const struct { const char* entered; std::optional<CString> read; } cases[] = {
        {"10.0.0.1", CString("10.0.0.1")},        {"010.0.0.1", CString("10.0.0.1")},
        {" 10.0.0.1 ", CString("10.0.0.1")},      {"192.168.000.077", CString("192.168.0.77")},
        {" pbx.example\t", CString("pbx.example")}, {"10.0.0.1a", CString("10.0.0.1a")},
        {"  ", CString("")},                      {"10.0.0.300", std::nullopt},
        {"0010.0.0.1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CLanSocket::CheckedAddress(c.entered), c.read) << "[" << c.entered << "]";
}

// The resolver reads more than four decimal numbers as an address: "0x7f.0.0.010" would
// reach 127.0.0.8 and "0xa.1" 10.0.0.1. Such texts are refused like "10.1"; names stay.
TEST(LanSettingAddressTest, WhatTheResolverWouldReadAsAnAddressMustBeFourDecimalNumbers) {
    // A single number counts too: 2130706433 is 0x7F000001, which is 127.0.0.1. "0xg" stays a name
    // because g is no hexadecimal digit, and "0x7f.example" because its last part is no number.
    const struct { const char* entered; std::optional<CString> read; } cases[] = {
        {"0x7f.0.0.010", std::nullopt},  {"0xa.1", std::nullopt},         {"0X7F.1", std::nullopt},
        {"0x7f000001", std::nullopt},    {"1.2.3.0x4", std::nullopt},     {" 0xa.0.0.1 ", std::nullopt},
        {"2130706433", std::nullopt},    {"127.1", std::nullopt},         {"127.0.0.1.", std::nullopt},
        {"10.0.0.1 x", std::nullopt},    {"::1", std::nullopt},           {"::ffff:127.0.0.1", std::nullopt},
        {"fe80::1%lo", std::nullopt},    {"1e0", CString("1e0")},         {"0x7f.example", CString("0x7f.example")},
        {"0xg", CString("0xg")},         {"a.b", CString("a.b")},         {"pbx-1.example", CString("pbx-1.example")},
    };
    for (const auto& c : cases) EXPECT_EQ(CLanSocket::CheckedAddress(c.entered), c.read) << "[" << c.entered << "]";
}

// The address typed is kept in the history as typed, and the link reaches the system at
// the address the check read: here a listener on 127.0.0.10, which a resolver reading
// "010" as octal would miss (127.0.0.8).
TEST_F(LanSettingFixture, TheLinkConnectsToTheAddressTheDialogChecked) {
    sockaddr_in addr{};
    // 0x7F00000A is 127.0.0.10. The port is read back from addr afterwards.
    const int listener = ListenOnLoopback(4, addr, 0x7F00000A);
    ASSERT_GE(listener, 0);
    // The link takes its port from this variable, so it has to be set before Open. The port in
    // addr is in network byte order, hence ntohs.
    setenv("VARO_LAN_PORT", std::to_string(ntohs(addr.sin_port)).c_str(), 1);
    for (const char* typed : {" 127.0.0.010 ", "127.000.000.010"}) {
        boxes.Clear();
        EXPECT_EQ(OpenSettings([typed](DialogDriver& d) {
                      d.SetText(CLanSettingDlg::IDC_LAN_ADDRESS, typed);
                      d.Ok();
                  }),
                  1);
        EXPECT_EQ(History(1), (std::vector<CString>{typed})) << "the history keeps what was typed";
        EXPECT_EQ(host.protocol.Open(), 1) << typed << ": " << boxes.LastText().c_str();
        // A listener becomes readable once a connection waits to be accepted, so poll shows that
        // the link arrived without blocking for ever in accept.
        pollfd p{listener, POLLIN, 0};
        const bool reached = ::poll(&p, 1, 120000) == 1;
        EXPECT_TRUE(reached) << typed << " reached another address than 127.0.0.10";
        // The connection is taken off the queue, or the next pass would find this one and pass
        // without connecting.
        if (reached) ::close(::accept(listener, nullptr, nullptr));
        host.protocol.Close();
    }
    // The environment belongs to the whole process, so later tests would inherit the port.
    unsetenv("VARO_LAN_PORT");
    ::close(listener);
}
