// The logged-on session the tests of one suite share: what a test leaves in the system
// never reaches the next one, and a test that changes the log-on has the next one log
// on afresh.
#include <functional>

#include "admin/CaldraSessionFixture.h"
#include "shell/CommunicatingDlg.h"

namespace {

class SharedSessionTest : public CaldraSessionFixture {};

// The suite's next test, made as the test runner makes it once a test has ended: it
// takes the session the test before it kept.
class NextTestOfTheSuite : public CaldraSessionFixture {
public:
    void TestBody() override {}
    // Goes on in the kept session of the server on that port, without a log-on and with
    // nothing sent before the test does something.
    void GoesOnIn(int port) {
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(Kept()) << "a kept session was not taken up";
        EXPECT_EQ(server.Port(), port) << "another system's session";
        EXPECT_TRUE(app->LogonState().IsLoggedOn());
        Drain();
        EXPECT_EQ(system.RequestCount(), m_requestsOfLogOn) << "something was sent before the test did anything";
    }
};

TEST_F(SharedSessionTest, AKeptSessionForgetsWhatTheTestDidAndTheNextTestGoesOnInItWithoutLoggingOnAgain) {
    const WORD before = StoredStationNumber(4);
    CWordArray values(std::vector<WORD>{4, WORD(before + 1)});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_EQ(app->RequestPPIFlexNumberPlan(kOperationWrite, values), 0);
    ASSERT_EQ(StoredStationNumber(4), before + 1) << "the write never reached the system";
    SimFaults faults;
    faults.refuseWrite = {0x210B};
    system.SetFaults(faults);
    ASSERT_NE(OpenCategory(1, 104), nullptr);

    ASSERT_TRUE(Keep());
    EXPECT_EQ(frame->FindCategoryWindow(1), nullptr) << "a window left open";
    EXPECT_TRUE(system.Faults().refuseWrite.empty()) << "a refusal left in place";
    EXPECT_EQ(StoredStationNumber(4), before) << "the write is still in the system";

    NextTestOfTheSuite next;
    next.GoesOnIn(server.Port());
}

TEST_F(SharedSessionTest, AChangedLogOnOrAnythingUnderWayIsNotKept) {
    // Each change, then its undoing: a session changed so is not kept, and once undone
    // it is again.
    CStationNumberTable& stations = app->LogonState().Stations();
    const int station = stations.GetEntry(1);
    const CString version = app->LogonState().GetMpbVersion();
    const int planType = app->LogonState().GetPlanType();
    const int board = app->LogonState().BoardSlots().GetBoardType(1);
    const int language = g_languageSelect;
    const std::string password = system.Password();
    struct Change {
        const char* what;
        std::function<void()> change, undo;
    };
    const Change changes[] = {
        {"a station number", [&] { stations.SetEntry(1, station + 1); }, [&] { stations.SetEntry(1, station); }},
        {"the plan type", [&] { app->LogonState().SetPlanType(planType + 1); }, [&] { app->LogonState().SetPlanType(planType); }},
        {"the MPB version", [&] { app->LogonState().SetMpbVersion("MPM2.0Aa"); }, [&] { app->LogonState().SetMpbVersion(version); }},
        {"a board", [&] { app->LogonState().BoardSlots().SetBoardType(1, board + 1); },
         [&] { app->LogonState().BoardSlots().SetBoardType(1, board); }},
        {"the language", [&] { g_languageSelect = 3 - language; }, [&] { g_languageSelect = language; }},
        {"the system's password", [&] { system.SetPassword("4321"); }, [&] { system.SetPassword(password); }},
        {"a reply still due", [&] { app->AddPendingReplies(1); }, [&] { app->DecrementPendingReplies(); }},
    };
    for (const Change& c : changes) {
        c.change();
        EXPECT_FALSE(Keep()) << c.what;
        c.undo();
        EXPECT_TRUE(Keep()) << c.what << " undone";
    }
    app->m_protocol.Close();
    EXPECT_FALSE(Keep()) << "the link closed";
}

}  // namespace
