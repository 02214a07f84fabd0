// The ISDN settings on the number history, opened as the connection type dialog's
// settings button does.
#include <gtest/gtest.h>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "dialogs/IsdnSettingDlg.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

using platform::DialogDriver;

namespace {
// Opens the real ISDN settings dialog through the link manager. The number history is a row of
// profile entries with the newest first, which StoreHistory fills before a dialog and History
// reads back after it.
struct IsdnSettingFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        ClearHistory();
    }
    void TearDown() override { ClearHistory(); }
    void ClearHistory() {
        // Seven entries, 0 to 6, because confirming a new number on a full list of six also writes
        // entry 6. A smaller bound would leave that one behind for later tests.
        for (int i = 0; i < 7; ++i) host.app.WriteProfileString(LinkProfile::kIsdnSection, LinkProfile::HistoryEntry(i), nullptr);
    }
    // Writes from entry 0 upward and leaves later entries untouched; SetUp has already removed
    // those.
    void StoreHistory(const std::vector<const char*>& entries) {
        for (size_t i = 0; i < entries.size(); ++i)
            host.app.WriteProfileString(LinkProfile::kIsdnSection, LinkProfile::HistoryEntry(int(i)), entries[i]);
    }
    std::vector<CString> History(int count) {
        std::vector<CString> out;
        for (int i = 0; i < count; ++i)
            out.push_back(host.app.GetProfileString(LinkProfile::kIsdnSection, LinkProfile::HistoryEntry(i), "<none>"));
        return out;
    }
    int OpenSettings(platform::ScriptedDialogs::Filler fill) {
        platform::ScriptedDialogs dialogs;
        // Expected first, since Setting blocks until the script has closed the dialog.
        dialogs.Expect(IDD_SABREL_ISDN_SETTING, std::move(fill));
        const int result = host.Engine().GetLinkManager().Setting(kLinkIsdn);
        EXPECT_TRUE(dialogs.Pending().empty()) << "the ISDN settings dialog never opened";
        return result;
    }
    // The entries the number's drop-down list offers.
    static std::vector<CString> Offered(DialogDriver& d, const std::vector<const char*>& candidates) {
        // Finds out what is offered by trying to choose each candidate, so only listed candidates
        // can be found, in the order given. It changes the selection as it goes: read the number
        // field before calling it.
        std::vector<CString> offered;
        for (const char* c : candidates)
            if (d.ChooseComboItem(CIsdnSettingDlg::IDC_ISDN_NUMBER, c)) offered.push_back(c);
        return offered;
    }
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(IsdnSettingFixture, EmptyHistory0IsSkippedAndTheFirstNumberShownIsSelected) {
    StoreHistory({"", "0311", "0322"});
    OpenSettings([](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), SabrelText(langkey::TitleIsdnSetting));
        EXPECT_EQ(d.Text(CIsdnSettingDlg::IDC_ISDN_NUMBER_LABEL), "ISDN Phone Number");
        EXPECT_EQ(d.Text(IDOK), SabrelText(langkey::ButtonOk));
        EXPECT_EQ(d.Text(IDCANCEL), SabrelText(langkey::ButtonCancel));
        // Must come before Offered below, which selects other entries.
        EXPECT_EQ(d.Text(CIsdnSettingDlg::IDC_ISDN_NUMBER), "0311");
        d.SavePng(platform::ArtefactsDir() + "/sabrel-isdn-setting.png");
        // The empty string is tried too, to show that the skipped entry 0 leaves no blank line in
        // the list.
        EXPECT_EQ(Offered(d, {"", "0311", "0322"}), (std::vector<CString>{"0311", "0322"}));
        d.Cancel();
    });
}

TEST_F(IsdnSettingFixture, ChoosingTheThirdNumberMovesItToTheTop) {
    StoreHistory({"100", "200", "300"});
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  d.ChooseComboItem(CIsdnSettingDlg::IDC_ISDN_NUMBER, "300");
                  d.Ok();
              }),
              1);
    // "300" goes from entry 2 to entry 0 and pushes "100" and "200" down by one. Entry 3 stays
    // absent, so the number was moved and not added a second time.
    EXPECT_EQ(History(4), (std::vector<CString>{"300", "100", "200", "<none>"}));
}

TEST_F(IsdnSettingFixture, ASeventhNumberWritesHistory6AndTheNextDialogShowsSix) {
    StoreHistory({"h0", "h1", "h2", "h3", "h4", "h5"});
    OpenSettings([](DialogDriver& d) {
        d.SetText(CIsdnSettingDlg::IDC_ISDN_NUMBER, "777");
        d.Ok();
    });
    // "777" is new, so all six numbers move down by one and h5 lands in entry 6.
    EXPECT_EQ(History(7), (std::vector<CString>{"777", "h0", "h1", "h2", "h3", "h4", "h5"}));
    OpenSettings([](DialogDriver& d) {
        // The dialog offers entries 0 to 5 only, which are now 777 and h0 to h4. h5 is still
        // stored in entry 6 but no longer shown.
        EXPECT_EQ(Offered(d, {"777", "h4", "h5"}), (std::vector<CString>{"777", "h4"}));
        d.Cancel();
    });
}

TEST_F(IsdnSettingFixture, CancelWritesNothingAndStillReportsSuccess) {
    StoreHistory({"keep"});
    // The result is 1 even on Cancel, so the connection type dialog does not take a cancelled
    // setting for a failure.
    EXPECT_EQ(OpenSettings([](DialogDriver& d) {
                  d.SetText(CIsdnSettingDlg::IDC_ISDN_NUMBER, "other");
                  d.Cancel();
              }),
              1);
    EXPECT_EQ(History(2), (std::vector<CString>{"keep", "<none>"}));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(IsdnSettingFixture, AnEmptyNumberConfirmedLeavesTheLinkWithoutANumber) {
    StoreHistory({"0311"});
    OpenSettings([](DialogDriver& d) {
        d.SetText(CIsdnSettingDlg::IDC_ISDN_NUMBER, "");
        d.Ok();
    });
    // An empty number is treated like a new one: it takes entry 0 and pushes "0311" down to entry
    // 1.
    EXPECT_EQ(History(2), (std::vector<CString>{"", "0311"}));
    // The link uses entry 0 alone. It does not fall back to "0311" in entry 1, although the dialog
    // would skip the empty entry, so opening fails with the message about the missing number.
    EXPECT_EQ(host.Engine().GetLinkManager().Open(kLinkIsdn), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorIsdnNumberNotExist));
}
