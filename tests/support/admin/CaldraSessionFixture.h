#pragma once
// Caldra logged on to the simulated system over loopback TCP through its password
// dialog, with the load chain run to its end.
#include <string>

#include "admin/CaldraAppFixture.h"
#include "core/SimPpiHandler.h"
#include "core/SimRecord.h"
#include "core/Sync.h"
#include "core/SimSystem.h"
#include "link/Link.h"
#include "resources/ResourceIds.h"
#include "shell/LogonDlg.h"
#include "ui/DialogDriver.h"
#include "tcp/SimTcpServer.h"
#include "ui/ScriptedDialogs.h"

class CaldraSessionFixture : public CaldraAppFixture {
protected:
    explicit CaldraSessionFixture(const char* model = "VARO-M", bool logOnAtStart = true)
        : system(*FindSimModel(model), "1234"), m_logOnAtStart(logOnAtStart) {}

    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        // The fixed waits of the log-on pass at once.
        platform::SetClock(&clock);
        ASSERT_TRUE(server.Start(0));
        setenv("VARO_LAN_PORT", std::to_string(server.Port()).c_str(), 1);
        app->WriteProfileString("Server", "History 0", "127.0.0.1");
        app->WriteProfileInt("ConnectType", "SavedConnectionType", kLinkLan);
        if (m_logOnAtStart) LogOn();
    }
    void TearDown() override {
        if (app) app->m_protocol.Close();
        unsetenv("VARO_LAN_PORT");
        CaldraAppFixture::TearDown();
        platform::SetClock(nullptr);
    }

    bool SimAtConsole() {
        bool atConsole = true;
        server.ForEachSession([&](SimSession& s) { atConsole = s.AtConsole(); });
        return atConsole;
    }

    // Logs on as a person does: OK in the password dialog, then the load chain to its end.
    void LogOn() {
        LogOnWithPassword("");
        ASSERT_TRUE(PumpUntil([&] { return app->m_loggedOn && !ChainRunning(); }, 30000))
            << "the log-on and its load chain never ended";
        system.SetFaults(SimFaults{});
        m_requestsOfLogOn = system.RequestCount();
    }

    // Presses OK in the password dialog with the password typed in.
    void LogOnWithPassword(const char* password) {
        ASSERT_NE(app->m_logonDlg, nullptr) << "no password dialog";
        platform::DialogDriver logon(*app->m_logonDlg);
        ASSERT_TRUE(logon.SetText(IDC_LOGON_PASSWORD, password));
        ASSERT_TRUE(logon.Ok());
    }

    // Handles what is posted until Caldra and the system have nothing more to say to
    // each other: how a test sees that nothing more came.
    void Drain() {
        EXPECT_TRUE(DrainPosted([&] { return server.Idle(); })) << "Caldra and the system never came to rest";
    }

    bool ChainRunning() const {
        return app->m_logonSession.m_waitPlanType || app->m_logonSession.m_waitMpbVersion || app->m_logonSession.m_waitFlexPlan || app->m_logonSession.m_waitFlexPlanA ||
               app->m_logonSession.m_waitSlots;
    }

    // Requests of the system set-up group that reached the system after the log-on.
    std::vector<std::vector<BYTE>> SetupRequests() const {
        std::vector<std::vector<BYTE>> out;
        const auto requests = system.Requests();
        for (size_t i = m_requestsOfLogOn; i < requests.size(); ++i)
            if (!requests[i].empty() && requests[i][0] == 0x21) out.push_back(requests[i]);
        return out;
    }

    // A read from the page of a category, as the page sends it: the wait window first.
    RecordingPage* ReadIntoPage(int category, int pgm, const std::function<int()>& request) {
        RecordingCategoryWindow* window = OpenCategory(category, pgm);
        if (!window) return nullptr;
        app->m_currentPgm = pgm;
        if (app->BeginRequest() != 1 || request() != 0) return nullptr;
        return window->Page(pgm);
    }

    void ExpectEveryReplyWithTheWaitUntilTheLast(RecordingPage* page, int expected) {
        ASSERT_NE(page, nullptr) << "the read was not sent";
        EXPECT_EQ(app->GetPendingReplies(), expected);
        ASSERT_TRUE(PumpUntil([&] { return int(page->replies.size()) >= expected; }, 60000))
            << page->replies.size() << " of " << expected << " replies arrived";
        Drain();
        ASSERT_EQ(int(page->replies.size()), expected) << "more replies than expected";
        std::vector<bool> waitOpen(size_t(expected), true);
        waitOpen.back() = false;
        EXPECT_EQ(page->waitOpenAtEntry, waitOpen) << "the wait window must stay open until the last reply";
        EXPECT_EQ(app->GetPendingReplies(), 0);
        EXPECT_FALSE(app->IsWaitDialogOpen());
        EXPECT_TRUE(frame->IsWindowEnabled());
    }

    SimSetupItems& Stored() { return system.GroupStore<SimSetupItems>(); }

    // Every request of code (any group) that reached the system since the log-on,
    // read as the system reads it: item, operation, data.
    std::vector<SimRequest> Sent(WORD code) const { return SimRequestsOf(system, code, m_requestsOfLogOn); }
    // Writes of code since the log-on, one per record whether fixed or counted.
    size_t WritesOf(WORD code) const {
        size_t n = 0;
        for (const SimRequest& r : Sent(code)) n += r.op == kSimWrite;
        return n;
    }

    platform::FakeClock clock;
    SimSystem system;
    SimTcpServer server{system};
    platform::ScriptedDialogs dialogs;
    bool m_logOnAtStart;
    size_t m_requestsOfLogOn = 0;
};

class CaldraSessionVaroS : public CaldraSessionFixture {
protected:
    CaldraSessionVaroS() : CaldraSessionFixture("VARO-S") {}
};
class CaldraSessionVaroL : public CaldraSessionFixture {
protected:
    CaldraSessionVaroL() : CaldraSessionFixture("VARO-L") {}
};
