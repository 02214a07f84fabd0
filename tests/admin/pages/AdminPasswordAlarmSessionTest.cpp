// The administration password and alarm attribute pages (PGM 162, 163) against the
// simulated system of each model, as the operator uses them: the password typed twice
// and written, then needed by the next log-on; the entries the page or the gateway
// refuse; "Remove Password" asked, refused by the system or taken; the alarm lists read,
// changed, applied and reloaded.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/162Page.h"
#include "pages/163Page.h"
#include "pages/SystemBaseIds.h"

namespace {

using platform::DialogDriver;

// The two result texts that boxes.LastText() is compared with after a write: kSuccess when the
// system took it, kFailure when it refused. They must match the program's wording to the letter.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";
constexpr const char* kInvalidDigit = "You must enter valid digit(0 ~ 9, *, #)";
// kPassword and kAlarm are the item codes by which Sent, WritesOf and the simulator's fault list
// pick out the requests of pages 162 and 163.
constexpr WORD kPassword = 0x2405;
constexpr WORD kAlarm = 0x2407;
constexpr int kCategory = 4;

// Each test runs once per model name, which GetParam() hands to the base fixture. The message
// boxes, expected dialogs, simulated system and frame used below all come from that fixture.
class AdminPasswordAlarmSession : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    AdminPasswordAlarmSession() : PageSessionFixture(GetParam()) {}

    // Opening counts as done when the password field is not empty, so the simulated system must
    // hold a password; with none stored the wait could not be met.
    C162Page* OpenPassword() {
        // The system's password shows once the read has come.
        return OpenPage<C162Page>("System Base Program", kCategory, 162,
                                  [](C162Page& p) { return DialogDriver(p).Text(IDC_ADMIN_PASSWORD) != ""; });
    }
    // Goes through the logged requests for code and lets each write replace the one before, so the
    // last one stays. An empty result means either no write or a write without data, so check
    // WritesOf as well.
    std::vector<BYTE> LastWrite(WORD code) const {
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
    // "Remove Password", answered answer; a Yes writes and waits for the system's answer.
    void Remove(C162Page& page, int answer) {
        // Clearing first makes Records()[0] the question itself and not a message left by an
        // earlier step.
        boxes.Clear();
        boxes.QueueAnswer(answer);
        // The communication dialog is expected for Yes alone, since No sends nothing and would
        // leave the expectation unmet.
        if (answer == IDYES) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(IDC_REMOVE_PASSWORD));
        PumpEvents();
        // Guards the index 0 below. A failed ASSERT in this helper returns from Remove, not from
        // the test that called it.
        ASSERT_FALSE(boxes.Records().empty());
        EXPECT_EQ(boxes.Records()[0].text, kRemoveQuestion);
        EXPECT_EQ(boxes.Records()[0].caption, "VARO Caldra");
        // Masking compares the button bits alone, so an icon flag in the type does not matter.
        EXPECT_EQ(boxes.Records()[0].type & MB_YESNO, UINT(MB_YESNO));
    }
    // Logs off, then offers password to the password dialog; whether the system let it on.
    bool LogOnAgainWith(const char* password) {
        // The log-off has to finish before ID_CONNECT, otherwise the old session would still read
        // as logged on and satisfy the wait at the end.
        if (app->LogonState().IsLoggedOn()) {
            frame->Command(ID_DISCONNECT);
            if (!PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) return false;
        }
        frame->Command(ID_CONNECT);
        PumpEvents();
        // The wait below also ends on a message box, so one left from an earlier step would end it
        // at once.
        boxes.Clear();
        LogOnWithPassword(password);
        // Ends on either outcome: logged on with the chain that follows finished, or a box telling
        // of the refusal. The result is then read from the log-on state, not from the wait.
        PumpUntil([&] { return (app->LogonState().IsLoggedOn() && !ChainRunning()) || boxes.Count() > 0; });
        return app->LogonState().IsLoggedOn() != 0;
    }
    // The model is part of the name, so pictures of different models do not overwrite each other.
    std::string Png(const char* pgm) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + pgm + "-" + GetParam() + ".png").toStdString();
    }
};

TEST_P(AdminPasswordAlarmSession, Pgm162WritesThePasswordTheNextLogOnNeeds) {
    auto* page = OpenPassword();
    ASSERT_NE(page, nullptr) << "the page never showed the system's password";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD), "1234") << "the system's password, read as its characters";
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD_RETRY), "");
    ASSERT_TRUE(d.SetText(IDC_ADMIN_PASSWORD, "12*#"));
    ASSERT_TRUE(d.SetText(IDC_ADMIN_PASSWORD_RETRY, "12*#"));
    // One model is enough for the picture; the checks themselves run on each.
    if (GetParam() == std::string("VARO-M")) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("162")))); }
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kPassword), (std::vector<BYTE>{1, 2, 11, 12})) << "one DigitCode per character";
    // The old password no longer opens the system; the new one does.
    EXPECT_FALSE(LogOnAgainWith("1234"));
    EXPECT_EQ(boxes.LastText(), "Can't login to VARO System");
    EXPECT_TRUE(LogOnAgainWith("12*#"));
}

TEST_P(AdminPasswordAlarmSession, Pgm162RefusesEntriesItCannotWriteAndSendsNothing) {
    struct Case {
        const char* password;
        const char* retry;
        const char* message;
    };
    // The rows show the order of the checks: equality, then length, then characters. "12a4" typed
    // twice passes the first two and so reaches the digit check.
    const Case cases[] = {
        {"1234", "1243", kPasswordMismatch},
        {"123", "1234", kPasswordMismatch},  // the comparison comes first
        {"123", "123", kPasswordTooShort},
        {"", "", kPasswordTooShort},
        {"12a4", "12a4", kInvalidDigit},
    };
    auto* page = OpenPassword();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + "/" + c.retry);
        ASSERT_TRUE(d.SetText(IDC_ADMIN_PASSWORD, c.password));
        ASSERT_TRUE(d.SetText(IDC_ADMIN_PASSWORD_RETRY, c.retry));
        // The second argument is false wherever the press must send nothing.
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), c.message);
        // The count covers the whole test, so 0 here also clears the cases already run.
        EXPECT_EQ(WritesOf(kPassword), 0u);
        EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD), c.password) << "the entries stay as typed";
        EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD_RETRY), c.retry);
    }
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(system.Password(), "1234");
}

// Three removals on one page: answered No, refused by the system, then taken. The write counts add
// up across them as 0, 1 and 2.
TEST_P(AdminPasswordAlarmSession, Pgm162RemovesThePasswordOnlyWhenAskedAndTaken) {
    auto* page = OpenPassword();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Fills the second field too, so that both have text to keep or to lose.
    ASSERT_TRUE(d.SetText(IDC_ADMIN_PASSWORD_RETRY, "1234"));

    Remove(*page, IDNO);
    EXPECT_EQ(WritesOf(kPassword), 0u) << "No sends nothing";
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD), "1234");
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD_RETRY), "1234");

    SimFaults faults;
    // A refused write is still logged as sent, which is why the count below is 1 while the system
    // keeps "1234".
    faults.refuseWrite = {kPassword};
    system.SetFaults(faults);
    Remove(*page, IDYES);
    EXPECT_EQ(boxes.LastText(), kFailure);
    EXPECT_EQ(WritesOf(kPassword), 1u);
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD), "1234") << "a removal the system refused keeps the edits";
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD_RETRY), "1234");
    EXPECT_EQ(system.Password(), "1234");

    // A default SimFaults lifts the refusal, so the same click can now succeed.
    system.SetFaults(SimFaults{});
    Remove(*page, IDYES);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Must come before the check for empty data, which would also pass if no second write had gone
    // out.
    ASSERT_EQ(WritesOf(kPassword), 2u);
    EXPECT_TRUE(LastWrite(kPassword).empty()) << "the removal is a write without data";
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD), "");
    EXPECT_EQ(d.Text(IDC_ADMIN_PASSWORD_RETRY), "");
    // Without a password the system takes any log-on.
    EXPECT_TRUE(LogOnAgainWith("5678"));
}

TEST_P(AdminPasswordAlarmSession, Pgm163ReadChangedAppliedAndReloaded) {
    // One byte per list, in the order of controls 1163 to 1166: 1, 0, 1, 0 shows as ON, OPEN,
    // ALARM, ONCE. It is stored before the page opens, so the first read brings it.
    system.GroupStore<SimItemStore>().Set({kAlarm, 0, 0}, {1, 0, 1, 0});
    auto* page = OpenPage<C163Page>("System Base Program", kCategory, 163,
                                    [](C163Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1163), "ON");
    EXPECT_EQ(d.Text(1164), "OPEN");
    EXPECT_EQ(d.Text(1165), "ALARM");
    EXPECT_EQ(d.Text(1166), "ONCE");
    if (GetParam() == std::string("VARO-M")) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("163")))); }

    ASSERT_TRUE(d.ChooseComboItem(1163, "OFF"));
    ASSERT_TRUE(d.ChooseComboItem(1166, "RPT"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Choosing OFF and RPT changes the first and last bytes; the whole item is written, with the
    // untouched middle bytes 0 and 1.
    EXPECT_EQ(LastWrite(kAlarm), (std::vector<BYTE>{0, 0, 1, 1}));

    // An edit that is not applied. Without it the list would already say OFF and the reload's wait
    // would be met before anything was read.
    ASSERT_TRUE(d.ChooseComboItem(1163, "ON"));
    Reload([&] { return d.Text(1163) == "OFF"; });
    EXPECT_EQ(d.Text(1164), "OPEN");
    EXPECT_EQ(d.Text(1165), "ALARM");
    EXPECT_EQ(d.Text(1166), "RPT");
}

// substr(5) drops "VARO-" and leaves S, M or L, because a test name may not contain a hyphen.
INSTANTIATE_TEST_SUITE_P(Models, AdminPasswordAlarmSession, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
