// The COM settings dialog, opened as the connection type dialog's settings button does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "dialogs/ComPortDlg.h"
#include "dialogs/SabrelDialogIds.h"
#include "link/LinkManager.h"
#include "link/SerialLink.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

using platform::DialogDriver;
using D = CComPortDlg;

namespace {
// Opens the real COM settings dialog through the link manager, with a script in the place of the
// user. The choices go through the profile of host.app, which both the tests and the serial link
// read.
struct ComPortDlgFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        // Writing a null value removes the entry, so each test starts with none of these settings
        // stored, whatever an earlier test left.
        for (const char* entry : {"Port Number", "Baud Rate", "Parity", "Stop Bits", "DTR/DSR", "RTS/CTS", "XON/XOFF"})
            host.app.WriteProfileString(CSerialLink::kComLinkName, entry, nullptr);
    }
    // The script must be in place before Setting is called, because the dialog is modal: fill runs
    // inside that call, and Setting returns only after fill has ended the dialog. A script still
    // pending afterwards means that no such dialog was opened. The return value is that of
    // Setting.
    int OpenSettings(platform::ScriptedDialogs::Filler fill) {
        platform::ScriptedDialogs dialogs;
        dialogs.Expect(IDD_SABREL_COM_SETTING, std::move(fill));
        int result = host.Engine().GetLinkManager().Setting(kLinkCom);
        EXPECT_TRUE(dialogs.Pending().empty()) << "the COM settings dialog never opened";
        return result;
    }
    // "(none)" tells an entry that was never written from one stored as an empty string.
    CString Stored(const char* entry) { return host.app.GetProfileString(CSerialLink::kComLinkName, entry, "(none)"); }
    // The cast is unchecked and holds as long as the COM slot keeps its real serial link; this
    // fixture puts no other there.
    CSerialLink& Link() { return *static_cast<CSerialLink*>(host.Engine().GetLinkManager().GetLink(kLinkCom)); }

    // Members are built in this order and destroyed in reverse, so boxes is in place for the whole
    // life of host.
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(ComPortDlgFixture, WithNothingStoredItShowsTheDefaultsAndOkStoresTheChoices) {
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  EXPECT_EQ(d.Text(D::IDC_COM_PORT), "COM1");
                  EXPECT_EQ(d.Text(D::IDC_COM_BAUD), "9600");
                  EXPECT_EQ(d.Text(D::IDC_COM_PARITY), "None");
                  EXPECT_EQ(d.Text(D::IDC_COM_DATA), "8");
                  EXPECT_EQ(d.Text(D::IDC_COM_STOP), "1");
                  EXPECT_FALSE(d.IsChecked(D::IDC_COM_DTR_DSR) || d.IsChecked(D::IDC_COM_RTS_CTS) ||
                               d.IsChecked(D::IDC_COM_XON_XOFF));
                  EXPECT_TRUE(d.IsEnabled(D::IDC_COM_PORT));
                  // The port is typed as text, not picked from the list, so a device path is
                  // accepted beside names such as "COM1".
                  d.SetText(D::IDC_COM_PORT, "/dev/ttyUSB3");
                  d.ChooseComboItem(D::IDC_COM_BAUD, "14.4k");
                  d.ChooseComboItem(D::IDC_COM_PARITY, "Even");
                  d.ChooseComboItem(D::IDC_COM_STOP, "2");
                  d.SetCheck(D::IDC_COM_RTS_CTS, true);
                  d.Ok();
              }),
              1);
    EXPECT_EQ(Stored("Port Number"), "/dev/ttyUSB3");
    EXPECT_EQ(Stored("Baud Rate"), "14.4k");
    EXPECT_EQ(Stored("Parity"), "Even");
    EXPECT_EQ(Stored("Stop Bits"), "2");
    EXPECT_EQ(Stored("RTS/CTS"), "1");
    EXPECT_EQ(Stored("DTR/DSR"), "0");
    EXPECT_EQ(Stored("XON/XOFF"), "0");
    // 14.4k is 14400 bits per second, and the link counts 10 bits to a byte: 14400 / 10 = 1440.
    // Even parity and two stop bits, also chosen above, do not change the figure.
    EXPECT_EQ(Link().GetBytesPerSecond(), 1440u);
}

TEST_F(ComPortDlgFixture, CancelStoresNothingAndCountsAsSuccess) {
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  // A choice other than the default is made first, so that Cancel has something to
                  // discard.
                  d.ChooseComboItem(D::IDC_COM_BAUD, "56k");
                  d.Cancel();
              }),
              1);
    EXPECT_EQ(Stored("Baud Rate"), "(none)");
}

TEST_F(ComPortDlgFixture, WhatLinuxCannotSetIsRefusedInWordsAndTheDialogStays) {
    EXPECT_EQ(OpenSettings([&](DialogDriver& d) {
                  d.ChooseComboItem(D::IDC_COM_STOP, "1.5");
                  d.Ok();
                  // Ok returns here with the dialog still open, so the script can read the message
                  // and go on to the next choice.
                  EXPECT_NE(boxes.LastText().Find("1.5 stop bits"), -1) << boxes.LastText().c_str();
                  // Stop bits go back to a value that is accepted, so that the second refusal can
                  // only come from DTR/DSR.
                  d.ChooseComboItem(D::IDC_COM_STOP, "1");
                  d.SetCheck(D::IDC_COM_DTR_DSR, true);
                  d.Ok();
                  EXPECT_NE(boxes.LastText().Find("DTR/DSR"), -1) << boxes.LastText().c_str();
                  EXPECT_EQ(boxes.Count(), 2);
                  d.Cancel();
              }),
              1);
    // A refused OK stores nothing, not even the choices that were acceptable by themselves.
    EXPECT_EQ(Stored("Stop Bits"), "(none)");
    EXPECT_EQ(Stored("DTR/DSR"), "(none)");
}

TEST_F(ComPortDlgFixture, WhileTheLinkIsOpenThePortIsFixedAndOkAppliesTheRest) {
    // A pseudo terminal stands in for a serial port, so the test needs no hardware. grantpt and
    // unlockpt must succeed before the other end, named by ptsname_r, can be opened. O_NOCTTY
    // keeps the terminal from becoming the controlling terminal of the test process.
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char name[128] = {};
    ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
    // The name must be stored before Open, which takes the port from the profile.
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Port Number", name);
    ASSERT_EQ(Link().Open(), 1) << Link().GetLastError().c_str();
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  // The port cannot be changed under an open link; parity and baud rate still can.
                  EXPECT_FALSE(d.IsEnabled(D::IDC_COM_PORT));
                  d.ChooseComboItem(D::IDC_COM_PARITY, "Odd");
                  d.ChooseComboItem(D::IDC_COM_BAUD, "19.2k");
                  d.Ok();
              }),
              1);
    platform::SerialState state;
    // The state is read from the open port, so it shows that OK applied the choices to the line
    // and did not just store them.
    ASSERT_TRUE(Link().GetPortState(state));
    EXPECT_EQ(state.parity, platform::SerialParity::Odd);
    EXPECT_EQ(state.baudRate, 19200u);
    EXPECT_EQ(Link().GetPauseMs(), 2);
    // The link gives up its end before the master is closed under it.
    Link().Close();
    ::close(master);
}
