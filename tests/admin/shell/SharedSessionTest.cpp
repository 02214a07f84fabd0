// The logged-on session the tests of one suite share: what a test leaves in the system
// never reaches the next one, and a test that changes the log-on has the next one log
// on afresh.
#include <functional>

#include "admin/CaldraSessionFixture.h"
#include "shell/CommunicatingDlg.h"

namespace {

class SharedSessionTest : public CaldraSessionFixture {};

// The server of the first test's session, so that the next one can tell it is the same.
int g_firstPort = 0;

TEST_F(SharedSessionTest, AKeptSessionForgetsWhatTheTestWroteRefusedAndOpened) {
    g_firstPort = server.Port();
    const WORD before = [&] {
        std::lock_guard lock(Stored().mutex);
        return Stored().stationNumbers[4];
    }();
    CWordArray values(std::vector<WORD>{4, WORD(before + 1)});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_EQ(app->RequestPPIFlexNumberPlan(kOperationWrite, values), 0);
    {
        std::lock_guard lock(Stored().mutex);
        ASSERT_EQ(Stored().stationNumbers[4], before + 1) << "the write never reached the system";
    }
    SimFaults faults;
    faults.refuseWrite = {0x210B};
    system.SetFaults(faults);
    ASSERT_NE(OpenCategory(1, 104), nullptr);

    ASSERT_TRUE(Keep());
    EXPECT_EQ(frame->FindCategoryWindow(1), nullptr) << "a window left open";
    EXPECT_TRUE(system.Faults().refuseWrite.empty()) << "a refusal left in place";
    std::lock_guard lock(Stored().mutex);
    EXPECT_EQ(Stored().stationNumbers[4], before) << "the write is still in the system";
}

TEST_F(SharedSessionTest, TheNextTestGoesOnInTheKeptSessionWithoutLoggingOnAgain) {
    if (!g_firstPort) GTEST_SKIP() << "goes on from the test before it";
    EXPECT_TRUE(Kept());
    EXPECT_EQ(server.Port(), g_firstPort);
    EXPECT_TRUE(app->LogonState().IsLoggedOn());
    Drain();
    EXPECT_EQ(system.RequestCount(), m_requestsOfLogOn) << "something was sent before the test did anything";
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
