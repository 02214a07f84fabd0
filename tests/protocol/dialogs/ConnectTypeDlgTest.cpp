// The connection type dialog driven as a person would, through CProtocol::Setting.
#include <gtest/gtest.h>

#include <array>

#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "dialogs/ConnectTypeDlg.h"
#include "dialogs/IsdnSettingDlg.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"
#include "text/LanguageText.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

using platform::DialogDriver;

namespace {
// Indexed by link kind, so the order must be that of the kLink constants: LAN, COM, ISDN, modem. A
// missing entry would compile and leave a 0 at the end.
constexpr std::array<int, kLinkKindCount> kRadioOfKind = {CConnectTypeDlg::IDC_CONNECT_LAN, CConnectTypeDlg::IDC_CONNECT_COM,
                                                          CConnectTypeDlg::IDC_CONNECT_ISDN,
                                                          CConnectTypeDlg::IDC_CONNECT_MODEM};

// Runs the connection type dialog through host.protocol with scripted answers. The chosen kind
// lives in the profile, the language in the machine registry and in the current language of the
// Sabrel texts; all of these outlast a single test, hence the clearing before and after. Tests use
// either the real links or the fakes from UseFakeLinks.
struct ConnectTypeFixture : ::testing::Test {
    void SetUp() override {
        // Cleared before Create, so that the host comes up with no kind stored.
        host.app.WriteProfileString(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, nullptr);
        ASSERT_TRUE(host.Create());
    }
    // Later tests of the program find no kind, number or language of ours behind.
    void TearDown() override {
        UseLanguage(kLanguageEnglish);
        host.app.WriteProfileString(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, nullptr);
        // Only entry 0 needs clearing: the one test here that confirms an ISDN number starts from
        // an empty history.
        host.app.WriteProfileString(LinkProfile::kIsdnSection, LinkProfile::HistoryEntry(0), nullptr);
    }
    // Sets both the stored choice and the language in use now. Writing only the registry value
    // leaves the current language alone until a dialog reads the choice on opening.
    static void UseLanguage(int language) {
        platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, DWORD(language));
        SetSabrelLanguage(language);
    }
    // Fake links in every slot, so that opening and the settings buttons touch no line.
    std::array<FakeLink*, kLinkKindCount> UseFakeLinks() {
        std::array<FakeLink*, kLinkKindCount> fakes{};
        for (int kind = 0; kind < kLinkKindCount; ++kind) {
            auto link = std::make_unique<FakeLink>();
            // The plain pointer is taken before the move. The link manager owns the link from then
            // on, so the pointer is good only until the slot's link is dropped or replaced.
            fakes[size_t(kind)] = link.get();
            host.Engine().GetLinkManager().SetLink(kind, std::move(link));
        }
        return fakes;
    }
    int StoredKind() {
        // Kinds run from 0 to kLinkKindCount - 1, so -7 can only mean that nothing is stored.
        return int(host.app.GetProfileInt(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, -7));
    }
    // Runs the dialog as the host does, filling it with fill.
    int RunDialog(platform::ScriptedDialogs::Filler fill) {
        platform::ScriptedDialogs dialogs;
        // The script has to be set before Setting, which does not return until the script has
        // closed the dialog.
        dialogs.Expect(IDD_SABREL_CONNECT_TYPE, std::move(fill));
        const int result = host.protocol.Setting();
        EXPECT_TRUE(dialogs.Pending().empty()) << "the connection type dialog never opened";
        return result;
    }
    // The labels the dialog must show in a language.
    static void ExpectLabels(DialogDriver& d, int language) {
        // A translator of its own for the wanted language keeps the expected texts independent of
        // the language currently set.
        CLanguageText texts(language);
        EXPECT_EQ(d.Caption(), texts.Translate(langkey::TitleConnectTypeSetting));
        const std::pair<int, const char*> labels[] = {
            {CConnectTypeDlg::IDC_CONNECT_LAN, langkey::ConnectTypeLan},
            {CConnectTypeDlg::IDC_CONNECT_COM, langkey::ConnectTypeCom},
            {CConnectTypeDlg::IDC_CONNECT_ISDN, langkey::ConnectTypeIsdn},
            {CConnectTypeDlg::IDC_CONNECT_MODEM, langkey::ConnectTypeModem},
            {CConnectTypeDlg::IDC_CONNECT_SETTING, langkey::ConnectTypeSettingButton},
            {IDOK, langkey::ButtonOk},
            {IDCANCEL, langkey::ButtonCancel},
        };
        for (const auto& [id, key] : labels) {
            // Without this check a missing text would go unnoticed if the control were empty as
            // well, since two empty strings are equal.
            EXPECT_FALSE(texts.Translate(key).IsEmpty()) << key;
            EXPECT_EQ(d.Text(id), texts.Translate(key)) << key;
        }
    }

    // Declared before host, so it is there before host is built and until after host is destroyed.
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(ConnectTypeFixture, WithNothingStoredTheLanButtonIsCheckedAndTheLabelsAreEnglish) {
    EXPECT_EQ(RunDialog([](DialogDriver& d) {
                  EXPECT_TRUE(d.IsChecked(CConnectTypeDlg::IDC_CONNECT_LAN));
                  for (int id : {CConnectTypeDlg::IDC_CONNECT_COM, CConnectTypeDlg::IDC_CONNECT_ISDN,
                                 CConnectTypeDlg::IDC_CONNECT_MODEM})
                      EXPECT_FALSE(d.IsChecked(id));
                  // The literal texts here pin the wording itself. ExpectLabels only compares the
                  // dialog with the language table, so a wrong text in the table would pass it.
                  EXPECT_EQ(d.Caption(), "Connection Type");
                  EXPECT_EQ(d.Text(CConnectTypeDlg::IDC_CONNECT_ISDN), "ISDN Port Connect");
                  ExpectLabels(d, kLanguageEnglish);
                  d.SavePng(platform::ArtefactsDir() + "/sabrel-connect-type-en.png");
                  d.Ok();
              }),
              1);
    // OK stores the kind shown even though no radio button was clicked and nothing had been
    // stored.
    EXPECT_EQ(StoredKind(), kLinkLan);
}

TEST_F(ConnectTypeFixture, KoreanChoiceGivesKoreanLabels) {
    // Only the registry value is set, not the current language as UseLanguage would do. The check
    // after the dialog thus shows that opening it took over the stored choice.
    platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, kLanguageKorean);
    RunDialog([](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "연결 방식");
        EXPECT_EQ(d.Text(CConnectTypeDlg::IDC_CONNECT_MODEM), "모뎀 연결");
        ExpectLabels(d, kLanguageKorean);
        d.SavePng(platform::ArtefactsDir() + "/sabrel-connect-type-ko.png");
        d.Cancel();
    });
    EXPECT_EQ(GetSabrelLanguage(), kLanguageKorean) << "Sabrel's texts follow the choice read on opening";
}

TEST_F(ConnectTypeFixture, EachRadioStoresItsKindAtOnceAndTheNextOpenUsesIt) {
    for (int kind = 0; kind < kLinkKindCount; ++kind) {
        // Closing the LAN link drops its object: fresh links for every round.
        auto fakes = UseFakeLinks();
        EXPECT_EQ(RunDialog([&](DialogDriver& d) {
                      EXPECT_TRUE(d.Click(kRadioOfKind[size_t(kind)]));
                      // Checked inside the script, while the dialog is still open, so the value
                      // cannot come from OK.
                      EXPECT_EQ(StoredKind(), kind) << "stored on the click, before OK";
                      d.Ok();
                  }),
                  1);
        EXPECT_EQ(host.protocol.GetConnectType(), kind);
        EXPECT_EQ(host.protocol.Open(), 1);
        // Exactly the chosen link is opened, once, and the other three not at all. The counts must
        // be read before Close: closing the LAN link destroys its fake and would leave the pointer
        // dangling.
        for (int other = 0; other < kLinkKindCount; ++other)
            EXPECT_EQ(fakes[size_t(other)]->opens, other == kind ? 1 : 0) << "chosen " << kind << ", link " << other;
        host.protocol.Close();
        // The dialog opens on what is stored.
        RunDialog([&](DialogDriver& d) {
            EXPECT_TRUE(d.IsChecked(kRadioOfKind[size_t(kind)]));
            d.Cancel();
        });
    }
}

TEST_F(ConnectTypeFixture, ModemThenCancelKeepsTheModemAndReturnsZero) {
    // Stored after the host was created, so the ISDN button being checked shows that the dialog
    // reads the entry when it opens.
    host.app.WriteProfileInt(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, kLinkIsdn);
    EXPECT_EQ(RunDialog([](DialogDriver& d) {
                  EXPECT_TRUE(d.IsChecked(CConnectTypeDlg::IDC_CONNECT_ISDN));
                  d.Click(CConnectTypeDlg::IDC_CONNECT_MODEM);
                  d.Cancel();
              }),
              0);
    // The click on the modem button has already stored the kind, so Cancel only changes the
    // result, to 0.
    EXPECT_EQ(StoredKind(), kLinkModem) << "Cancel does not bring back the kind the dialog opened with";
}

TEST_F(ConnectTypeFixture, SettingButtonOpensTheCheckedKindsSettingsBeforeOk) {
    auto fakes = UseFakeLinks();
    RunDialog([&](DialogDriver& d) {
        d.Click(CConnectTypeDlg::IDC_CONNECT_COM);
        d.Click(CConnectTypeDlg::IDC_CONNECT_SETTING);
        // The count goes up during the click, before OK or Cancel, and only for the kind that is
        // checked.
        EXPECT_EQ(fakes[kLinkCom]->settings, 1);
        EXPECT_EQ(fakes[kLinkLan]->settings + fakes[kLinkIsdn]->settings + fakes[kLinkModem]->settings, 0);
        d.Cancel();
    });
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ConnectTypeFixture, FailedSettingsShowTheFailureTextAndTheDialogStaysOpen) {
    auto fakes = UseFakeLinks();
    // A setting result of 0 stands for failure; the dialog answers it with one message box.
    fakes[kLinkModem]->settingResult = 0;
    EXPECT_EQ(RunDialog([&](DialogDriver& d) {
                  d.Click(CConnectTypeDlg::IDC_CONNECT_MODEM);
                  d.Click(CConnectTypeDlg::IDC_CONNECT_SETTING);
                  EXPECT_EQ(boxes.Count(), 1);
                  EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorSettingFail));
                  EXPECT_TRUE(d.IsChecked(CConnectTypeDlg::IDC_CONNECT_MODEM)) << "still open";
                  // OK still gives 1: failed link settings do not carry over to the result of the
                  // connection type dialog.
                  d.Ok();
              }),
              1);
}

TEST_F(ConnectTypeFixture, EachKindsSettingButtonOpensThatLinksOwnSettingsDialog) {
    // Cancelled, no link's settings count as failed.
    const struct {
        // Also the index into kRadioOfKind, so it must be a valid link kind.
        int kind;
        UINT dialog;
        // How many boxes with the failure text the round may show; cancelled settings give 0 for
        // each kind.
        int failureTexts;
    } cases[] = {
        {kLinkLan, IDD_SABREL_LAN_SETTING, 0},
        {kLinkCom, IDD_SABREL_COM_SETTING, 0},
        {kLinkIsdn, IDD_SABREL_ISDN_SETTING, 0},
        {kLinkModem, IDD_SABREL_MODEM_CONFIG, 0},
    };
    // The slots keep their real links here, so each round opens the link's own dialog and not the
    // counter of a fake.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The recorder lives as long as the fixture, so boxes of the round before must be dropped.
        boxes.Clear();
        platform::ScriptedDialogs dialogs;
        // The two scripts nest: the click on the settings button opens the second dialog while
        // this script is still running, and returns once that dialog is cancelled.
        dialogs.Expect(IDD_SABREL_CONNECT_TYPE, [&](DialogDriver& d) {
            d.Click(kRadioOfKind[size_t(c.kind)]);
            d.Click(CConnectTypeDlg::IDC_CONNECT_SETTING);
            d.Cancel();
        });
        dialogs.Expect(c.dialog, [](DialogDriver& d) { d.Cancel(); });
        // 0 comes from cancelling the connection type dialog, not from the link's settings.
        EXPECT_EQ(host.protocol.Setting(), 0);
        EXPECT_TRUE(dialogs.Pending().empty()) << "the settings dialog never opened";
        int failures = 0;
        // Adds 1 for each box with the failure text, and other messages do not count against the
        // link.
        for (const auto& box : boxes.Records()) failures += box.text == SabrelText(langkey::ErrorSettingFail);
        EXPECT_EQ(failures, c.failureTexts);
    }
}

TEST_F(ConnectTypeFixture, IsdnSettingButtonOpensTheIsdnNumberDialog) {
    platform::ScriptedDialogs dialogs;
    dialogs.Expect(IDD_SABREL_CONNECT_TYPE, [](DialogDriver& d) {
        d.Click(CConnectTypeDlg::IDC_CONNECT_ISDN);
        // The number dialog opens and closes within this click, so the number is stored before the
        // OK below.
        d.Click(CConnectTypeDlg::IDC_CONNECT_SETTING);
        d.Ok();
    });
    dialogs.Expect(IDD_SABREL_ISDN_SETTING, [](DialogDriver& d) {
        d.SetText(CIsdnSettingDlg::IDC_ISDN_NUMBER, "0312345");
        d.Ok();
    });
    EXPECT_EQ(host.protocol.Setting(), 1);
    EXPECT_TRUE(dialogs.Pending().empty());
    // The entry name is written out here, not taken from HistoryEntry(0), which pins the name used
    // in the profile.
    EXPECT_EQ(host.app.GetProfileString(LinkProfile::kIsdnSection, "History 0", ""), "0312345");
    EXPECT_EQ(boxes.Count(), 0) << "the ISDN settings report success";
}
