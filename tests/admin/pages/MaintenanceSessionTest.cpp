// The database maintenance pages (PGM 450 and 451) against the simulated system of each
// model and a hotel system, as the operator uses them: each initialisation button asks
// and sends its code, whose effect a later read shows; the reset ends the session; each
// print button warns, asks for its range and waits for the system's answer with the
// reply watchdog stopped.
#include <algorithm>
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimMaintenanceHandler.h"
#include "pages/160Page.h"
#include "pages/450Page.h"
#include "pages/451Page.h"
#include "shell/CaldraApp.h"
#include "shell/GatewayMaintenance.h"
#include "shell/LogonSession.h"
#include "text/LanguageText.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using SimMaintenanceHandler::kInitialise;

constexpr const char* kInitCategory = "Initialization(DB Init)";
constexpr const char* kPrintCategory = "Print DataBase";
// Titles and numbers go in pairs: OpenPage takes both, while PressApply and FindCategoryWindow
// know a category by its number alone.
constexpr int kInitCategoryNumber = 12, kPrintCategoryNumber = 13;
constexpr const char* kCaption = "VARO Caldra";
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kPrintDone = "Print Database Done";
constexpr const char* kHotelRefusal = "This is not available for HOTEL system!";

// One run of the suite. The tests derive from version and hotel which buttons the page must
// refuse, so the hotel flag has to agree with the model name.
struct ModelCase {
    const char* model;
    const char* version;
    bool hotel;
};

// Drives both pages through their buttons and checks three places: the boxes shown to the
// operator, the requests the simulated system received, and the logon state with its watchdog and
// pending replies. Boxes are cleared at each Press, while the requests add up over a whole test,
// so counts of sent codes include earlier presses.
class MaintenanceSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    MaintenanceSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Compares the versions as text, character by character: "2.2Ag" sorts below "2.2Ah" at the
    // last letter, "2.2Fb" above it at the F. This holds as long as versions keep this shape.
    bool From2_2Ah() const { return std::string(GetParam().version) >= "2.2Ah"; }
    // The page has no values to wait for, so its ready test answers true at once, unlike PGM 160
    // below, which counts as ready when a field has text.
    C450Page* OpenInit() { return OpenPage<C450Page>(kInitCategory, kInitCategoryNumber, 450, [](C450Page&) { return true; }); }
    C451Page* OpenPrint() {
        return OpenPage<C451Page>(kPrintCategory, kPrintCategoryNumber, 451, [](C451Page&) { return true; });
    }
    // Presses a button of the page; what it sends is answered before this returns.
    void Press(CUiWnd& page, int id) {
        // Box records start afresh for this press. An answer queued beforehand must outlive this
        // call, since the tests queue IDNO first and press afterwards.
        boxes.Clear();
        // A failed ASSERT leaves only this helper, not the calling test, and compiles only because
        // Press returns void.
        ASSERT_TRUE(DialogDriver(page).Click(id));
        Drain();
    }
    // The item byte of an initialise request is the button's code. Order and repeats are kept: two
    // presses of the System DB button give {4, 4}.
    std::vector<BYTE> InitCodesSent() const {
        std::vector<BYTE> codes;
        for (const SimRequest& r : Sent(kInitialise)) codes.push_back(r.item);
        return codes;
    }
    // Copies the texts in the order shown, so one comparison with a list checks wording, order and
    // number of boxes together.
    std::vector<CString> Texts() const {
        std::vector<CString> texts;
        for (const auto& r : boxes.Records()) texts.push_back(r.text);
        return texts;
    }
    void Png(CUiWnd& page, const char* pgm) {
        // The model is part of the file name so that the parameterised runs do not overwrite each
        // other's picture, as in caldra-pgm-450-VARO-M.png.
        DialogDriver(page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(pgm, GetParam().model));
    }
    // The print requests of every type that reached the system.
    size_t PrintsSent() const {
        size_t n = 0;
        // Steps by two because a request has an odd code and its answer the even one after it, for
        // instance 0x3007 answered by 0x3008.
        for (WORD code = SimMaintenanceHandler::kFirstPrint; code <= SimMaintenanceHandler::kLastPrint; code += 2)
            n += Sent(code).size();
        return n;
    }
    // The period of the running reply watchdog, or 0 while it is stopped.
    UINT Watchdog() const { return app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer); }
};

// ---- PGM 450 ----

TEST_P(MaintenanceSessionTest, EveryInitialisationAsksAndNoSendsNothing) {
    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    Png(*page, "450");
    for (const InitButton& button : kInitButtons) {
        // One answer per press is enough, as a press shows exactly one box here, either the
        // question or the refusal.
        boxes.QueueAnswer(IDNO);
        Press(*page, button.id);
        // The table's condition decides against model and version: the hotel case refuses the
        // OfficeOnly buttons, and 2.2Ag refuses those marked From2_2Ah.
        const bool refused = (button.condition == InitCondition::OfficeOnly && GetParam().hotel) ||
                             (button.condition == InitCondition::From2_2Ah && !From2_2Ah());
        ASSERT_EQ(boxes.Count(), 1) << button.text;
        const auto box = boxes.Records()[0];
        if (refused) {
            EXPECT_EQ(box.text, button.condition == InitCondition::OfficeOnly ? kHotelRefusal : kFrom2_2AhMessage)
                << button.text;
        } else {
            EXPECT_EQ(box.text, button.question) << button.text;
            EXPECT_EQ(box.caption, kCaption) << button.text;
            // The low four bits of a message box type hold its button set; the mask drops the icon
            // and default button flags that may be added.
            EXPECT_EQ(box.type & 0x0F, UINT(MB_YESNO)) << button.text;
        }
    }
    // Checked after the loop so that it covers the whole table. The reset button is in it too,
    // hence the check that the session is still there.
    EXPECT_TRUE(InitCodesSent().empty());
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_P(MaintenanceSessionTest, YesSendsEachButtonsCodeTheWaitWindowOnlyWhereMarked) {
    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    std::vector<BYTE> expected;
    for (const InitButton& button : kInitButtons) {
        // The reset logs off and closes the window, which would leave no page for the remaining
        // buttons.
        if (button.code == kSystemResetCode) continue;
        const bool acts = !(button.condition == InitCondition::OfficeOnly && GetParam().hotel) &&
                          !(button.condition == InitCondition::From2_2Ah && !From2_2Ah());
        boxes.Clear();
        // Clicks directly instead of using Press, because Press also takes in the answer and the
        // wait window would be closed before it could be checked.
        ASSERT_TRUE(DialogDriver(*page).Click(button.id));
        // Before the answer: the wait window is open for the buttons marked so.
        EXPECT_EQ(app->IsWaitDialogOpen(), acts && button.waitWindow) << button.text;
        Drain();
        EXPECT_FALSE(app->IsWaitDialogOpen()) << button.text << ": the answer closes the wait window";
        // Holds for refused buttons as well: they send nothing and so must not raise the count of
        // awaited replies.
        EXPECT_EQ(app->GetPendingReplies(), 0) << button.text;
        if (acts) expected.push_back(BYTE(button.code));
        // A zero result is silent.
        EXPECT_EQ(boxes.Count(), 1) << button.text;
    }
    // Compares order and number too: the codes must arrive in table order, one for each button
    // that acts.
    EXPECT_EQ(InitCodesSent(), expected);
    // Reserved asks its own words and sends 7.
    EXPECT_NE(std::find(expected.begin(), expected.end(), 7), expected.end());
    if (From2_2Ah()) {
        // Codes 16 and 17 end the table and need 2.2Ah, so the 2.2Ag run is left out of these two
        // checks.
        EXPECT_EQ(expected.back(), 17);
        EXPECT_EQ(expected[expected.size() - 2], 16);
    }
    // Code 13 belongs to an office-only button: present on the three office models, absent on the
    // hotel system.
    EXPECT_EQ(std::find(expected.begin(), expected.end(), 13) != expected.end(), !GetParam().hotel);
    // Apply sends nothing.
    const size_t before = system.RequestCount();
    // The false goes with an Apply that is expected to write nothing, here and in the other tests.
    PressApply(kInitCategoryNumber, false);
    Drain();
    EXPECT_EQ(system.RequestCount(), before);
}

TEST_P(MaintenanceSessionTest, SystemFeatureInitialisationPutsPgm160BackAndNoResultIsShown) {
    auto* attributes = OpenPage<C160Page>("System Base Program", 4, 160,
                                           [](C160Page& p) { return DialogDriver(p).Text(1163) != ""; });
    ASSERT_NE(attributes, nullptr);
    // RBT and 7 differ from the initial values MOH and 3 that the end of the test looks for, so a
    // change back can be seen.
    ASSERT_TRUE(DialogDriver(*attributes).ChooseComboItem(1164, "RBT"));
    ASSERT_TRUE(DialogDriver(*attributes).ChooseComboItem(1166, "7"));
    PressApply(4);
    // An assertion, since without a successful write the values would still be the initial ones
    // and the rest would prove nothing.
    ASSERT_EQ(boxes.LastText(), kSuccess);

    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    // The system answers a result other than 0 first: it has no meaning to tell, and
    // the operator is told nothing of it (it stays in the packet trace).
    SimFaults refuse;
    refuse.refuseWrite = {kInitialise};
    system.SetFaults(refuse);
    Press(*page, 1129);
    EXPECT_EQ(Texts(), (std::vector<CString>{"Do you really want to initialize System DB?"}));
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "the answer closes the wait window";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // From here the system carries the request out, so the second press is the one that puts the
    // values back.
    system.SetFaults(SimFaults{});
    Press(*page, 1129);
    EXPECT_EQ(Texts(), (std::vector<CString>{"Do you really want to initialize System DB?"}));
    // The refused request is listed as well, because it did reach the system.
    EXPECT_EQ(InitCodesSent(), (std::vector<BYTE>{4, 4}));

    // PGM 450 was opened in the meantime, so PGM 160 is brought up again before Reload reads its
    // values from the system.
    ASSERT_EQ(frame->OpenPgmWindow("System Base Program", 4, 160), 1);
    DialogDriver d(*attributes);
    Reload([&] { return d.Text(1164) == "MOH"; });
    EXPECT_EQ(d.Text(1164), "MOH") << "the initial value again";
    EXPECT_EQ(d.Text(1166), "3");
}

// Whatever 16-bit result the system answers, the page is handed it and shows nothing;
// 48 is also the wParam of the console's answer, which comes without an array.
TEST_P(MaintenanceSessionTest, NoResultOfTheInitialisationIsShown) {
    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    for (WORD result : {WORD(0x0000), WORD(0x0001), WORD(0x0030), WORD(0x00FF), WORD(0xFFFF)}) {
        SCOPED_TRACE(result);
        boxes.Clear();
        // Buffer and received mark are reset in each round; otherwise the previous answer would
        // satisfy the wait below before the new one arrives.
        app->GetReplyBuffer().Empty();
        page->SetReceived(0);
        // Built by hand: answer code 0x2F02, then initialisation code 4, then the result with its
        // high byte first, so 0x0030 goes out as 0x00 0x30.
        server.SendPayload({0x2F, 0x02, 0x04, BYTE(result >> 8), BYTE(result)});
        ASSERT_TRUE(PumpUntil([&] { return page->m_received == 1; }));
        Drain();
        const CDWordArray& elements = app->GetReplyBuffer().GetElements();
        ASSERT_EQ(elements.GetSize(), 2);
        EXPECT_EQ(elements[0], 4u);
        // The comparison is unsigned: 0xFFFF must arrive as 65535 and not as -1 widened to 32
        // bits.
        EXPECT_EQ(elements[1], DWORD(result)) << "the page was handed the result";
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
        // No request was made for this answer, so it must not push the count below zero either.
        EXPECT_EQ(app->GetPendingReplies(), 0);
    }
}

TEST_P(MaintenanceSessionTest, ResetShowsItsMessageLogsOffAndTheOperatorLogsOnAgain) {
    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    Press(*page, 1139);
    // The log-off may come later than the work Press drains, so it is waited for explicitly.
    ASSERT_TRUE(PumpUntil([&] { return !app->LogonState().IsLoggedOn(); }));
    Drain();
    EXPECT_EQ(InitCodesSent(), (std::vector<BYTE>{15}));
    const std::vector<CString> texts = Texts();
    // Guards the two indexed reads below.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Do you really want to reset the VARO System?");
    EXPECT_EQ(texts[1], kResetDoneMessage);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // The log-off takes the category window away, so page is not used after this.
    EXPECT_EQ(frame->FindCategoryWindow(kInitCategoryNumber), nullptr);

    // The session is gone, so the connection is made again before the logon dialog can be
    // answered. The watchdog must then run with its full period.
    frame->Command(ID_CONNECT);
    LogOn();
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_EQ(Watchdog(), kReplyWatchdogMs);
}

// The reset's own path whatever the system answers: its message, then the log-off.
TEST_P(MaintenanceSessionTest, AResetAnsweredWithAnotherResultStillShowsItsMessageAndLogsOff) {
    auto* page = OpenInit();
    ASSERT_NE(page, nullptr);
    SimFaults refuse;
    refuse.refuseWrite = {kInitialise};
    // The refusal must be in place before the press, as Press already takes in the answer.
    system.SetFaults(refuse);
    Press(*page, 1139);
    ASSERT_TRUE(PumpUntil([&] { return !app->LogonState().IsLoggedOn(); }));
    Drain();
    EXPECT_EQ(InitCodesSent(), (std::vector<BYTE>{15}));
    EXPECT_EQ(Texts(), (std::vector<CString>{"Do you really want to reset the VARO System?", kResetDoneMessage}));
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(frame->FindCategoryWindow(kInitCategoryNumber), nullptr);
}

// ---- PGM 451 ----

TEST_P(MaintenanceSessionTest, PrintsWarnAskForTheirRangeAndWaitForTheAnswer) {
    auto* page = OpenPrint();
    ASSERT_NE(page, nullptr);
    Png(*page, "451");

    // Three types print without the warning.
    for (int id : {1129, 1132, 1136}) {
        // Announces the dialog that stays open while the system prints. The nullptr means nothing
        // is done in it: the system's answer closes it.
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        Press(*page, id);
        // Two boxes per print: the first for the accepted request, the second once the answer has
        // ended the wait.
        EXPECT_EQ(Texts(), (std::vector<CString>{kSuccess, kPrintDone})) << id;
        EXPECT_EQ(Watchdog(), kReplyWatchdogMs) << id;
    }
    // A print code is 0x3001 plus twice the type, so types 3, 6 and 10 give these three.
    EXPECT_EQ(Sent(0x3007).size(), 1u);
    EXPECT_EQ(Sent(0x300D).size(), 1u);
    EXPECT_EQ(Sent(0x3015).size(), 1u);

    // No to the warning: nothing sent, no range dialog.
    for (int id : {1126, 1127, 1128, 1137}) {
        // The warning comes before the range dialog, so No must leave the count at the three
        // prints made above.
        boxes.QueueAnswer(IDNO);
        Press(*page, id);
        ASSERT_EQ(boxes.Count(), 1) << id;
        EXPECT_EQ(boxes.Records()[0].text, kPrintWarning);
        EXPECT_EQ(boxes.Records()[0].caption, kPrintWarningCaption);
    }
    EXPECT_EQ(PrintsSent(), 3u);
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);

    // A cancelled range sends nothing.
    dialogs.Expect(IDD_RANGE, [](DialogDriver& d) { d.Cancel(); });
    Press(*page, 1127);
    dialogs.Expect(IDD_CO_LINE_RANGE, [](DialogDriver& d) { d.Cancel(); });
    Press(*page, 1128);
    EXPECT_EQ(PrintsSent(), 3u);

    // The station database from 100 to 120.
    dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Station Range");
        d.SetText(IDC_RANGE_FROM, "100");
        d.SetText(IDC_RANGE_TO, "120");
        d.Ok();
    });
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    Press(*page, 1127);
    ASSERT_EQ(Sent(0x3003).size(), 1u);
    // Each bound travels as two bytes, high byte first: 100 is 0x00 0x64 and 120 is 0x00 0x78.
    EXPECT_EQ(Sent(0x3003)[0].data, (Bytes{0x00, 0x64, 0x00, 0x78}));
    EXPECT_EQ(Texts(), (std::vector<CString>{kPrintWarning, kSuccess, kPrintDone}));

    // The CO lines 1 to 10 and all the rest of the warned types.
    dialogs.Expect(IDD_CO_LINE_RANGE, [](DialogDriver& d) {
        d.SetText(IDC_RANGE_FROM, "1");
        d.SetText(IDC_RANGE_TO, "10");
        d.Ok();
    });
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    Press(*page, 1128);
    ASSERT_EQ(Sent(0x3005).size(), 1u);
    EXPECT_EQ(Sent(0x3005)[0].data, (Bytes{0x00, 0x01, 0x00, 0x0A}));
    for (const PrintButton& button : kPrintButtons) {
        if (button.asks != PrintAsks::Warning) continue;
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        Press(*page, button.id);
        // The code is worked out from the table's type: type 12, for example, gives 0x3001 + 24 =
        // 0x3019.
        EXPECT_EQ(Sent(WORD(0x3001 + 2 * button.type)).size(), 1u) << button.text;
        EXPECT_EQ(boxes.LastText(), kPrintDone) << button.text;
    }
    // An announced dialog that did not open would still be listed here.
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
}

TEST_P(MaintenanceSessionTest, TheNetworkPrintIsForOfficeSystems) {
    auto* page = OpenPrint();
    ASSERT_NE(page, nullptr);
    // On the hotel system the refusal stands in place of the question, and no dialog is announced
    // because none may open.
    if (GetParam().hotel) {
        Press(*page, 1140);
        EXPECT_EQ(Texts(), (std::vector<CString>{kHotelRefusal}));
        EXPECT_TRUE(Sent(0x301D).empty());
        return;
    }
    // No first, then the same button with the question agreed to, so the count of 0x301D goes from
    // none to one.
    boxes.QueueAnswer(IDNO);
    Press(*page, 1140);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Records()[0].text, kNetworkPrintQuestion);
    EXPECT_EQ(boxes.Records()[0].caption, kCaption);
    EXPECT_TRUE(Sent(0x301D).empty());
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    Press(*page, 1140);
    EXPECT_EQ(Sent(0x301D).size(), 1u);
    EXPECT_EQ(Texts(), (std::vector<CString>{kNetworkPrintQuestion, kSuccess, kPrintDone}));
}

TEST_P(MaintenanceSessionTest, AnAnswerAfterTheWatchdogsPeriodKeepsTheSessionAndTheWatchdogRunsAgain) {
    auto* page = OpenPrint();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Watchdog(), kReplyWatchdogMs);
    SimFaults withheld;
    // The simulated system keeps its answer back so that the dialog script below can send it at a
    // chosen moment.
    withheld.withholdAnswer = {0x3019};
    system.SetFaults(withheld);
    dialogs.Expect(IDD_COMMUNICATING, [&](DialogDriver&) {
        EXPECT_EQ(Watchdog(), 0u) << "stopped while the system prints";
        // The clock moves before the answer is sent, so a watchdog left running would have had
        // time to end the session.
        clock.Advance(20000);
        server.SendPayload({0x30, 0x1A, 0x00, 0x00});
    });
    Press(*page, 1138);
    // Shows that the script ran; if the dialog had not opened, the checks inside it would have
    // been skipped without a failure.
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(Texts(), (std::vector<CString>{kPrintWarning, kSuccess, kPrintDone}));
    EXPECT_EQ(Watchdog(), kReplyWatchdogMs);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_P(MaintenanceSessionTest, AFailedWaitReturnsMinusOneWithTheWatchdogRunningAndTheJobStillRefusesASecondPrint) {
    auto* page = OpenPrint();
    ASSERT_NE(page, nullptr);
    SimFaults withheld;
    withheld.withholdAnswer = {0x3007};
    system.SetFaults(withheld);
    // The wait ends without success, as the program ends it when an answer fails.
    dialogs.Expect(IDD_COMMUNICATING, [&](DialogDriver&) { app->EndWaitCancel(); });
    // The print is requested from the application directly, without Press, so the old boxes are
    // cleared by hand.
    boxes.Clear();
    // The 3 is the print type, giving request 0x3007. The call returns when the wait is over, and
    // -1 reports the end without success.
    EXPECT_EQ(app->RequestPrintDatabase(0, 3, 0, 0), -1);
    EXPECT_EQ(Watchdog(), kReplyWatchdogMs) << "a lost system is noticed again";
    EXPECT_TRUE(boxes.Records().empty()) << "no Print Database Done";

    // The system has not answered: a second print is refused by the library, in the
    // language chosen.
    SetSabrelLanguage(kLanguageKorean);
    Press(*page, 1129);
    SetSabrelLanguage(kLanguageEnglish);
    EXPECT_EQ(Texts(), (std::vector<CString>{"인쇄 작업이 아직 진행 중입니다. 끝난 뒤에 다시 시도하십시오."}));
    // Still the first request alone: the refusal comes before anything is sent, so no wait dialog
    // is announced either.
    EXPECT_EQ(Sent(0x3007).size(), 1u);

    // Its answer comes late: the job ends and the next print goes.
    server.SendPayload({0x30, 0x08, 0x00, 0x00});
    ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 0; }));
    Drain();
    // Without this the next print would have its answer withheld too and its wait would not end.
    system.SetFaults(SimFaults{});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    Press(*page, 1129);
    EXPECT_EQ(Sent(0x3007).size(), 2u);
    EXPECT_EQ(boxes.LastText(), kPrintDone);
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

// Versions below, at and above 2.2Ah are covered. The hotel case shares its version with VARO-M,
// so a difference between those two comes from the model.
INSTANTIATE_TEST_SUITE_P(SimModels, MaintenanceSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", "2.2Ag", false}, ModelCase{"VARO-M", "2.2Ah", false},
                                           ModelCase{"VARO-L", "2.2Fb", false},
                                           ModelCase{"VARO-M-Hotel", "2.2Ah", true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. The first
                             // five characters, "VARO-", are cut and hyphens removed:
                             // "VARO-M-Hotel" becomes "MHotel". A model shorter than five
                             // characters would make substr throw.
                             std::string name = std::string(info.param.model).substr(5);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
