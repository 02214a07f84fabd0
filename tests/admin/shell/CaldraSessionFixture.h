/*
 * Gives tests a logged-on program talking to a simulated system in the same process. SetUp starts
 * the server, points the program's settings at it and runs the log-on; a test then sends reads
 * through a page and checks both the replies the page recorded and the requests the system
 * received. Both ends share the system object, so tests can inspect its state directly. Replies
 * arrive only while messages are pumped, so each check on them has to pump first.
 */
#pragma once
// Caldra logged on to the simulated system over loopback TCP, the log-on steps driven
// straight through the protocol object.
#include <string>

#include "CaldraAppFixture.h"
#include "core/SimPpiHandler.h"
#include "core/SimSystem.h"
#include "link/Link.h"
#include "tcp/SimTcpServer.h"
#include "ui/ScriptedDialogs.h"

class CaldraSessionFixture : public CaldraAppFixture {
protected:
    explicit CaldraSessionFixture(const char* model = "VARO-M") : system(*FindSimModel(model), "1234") {}

    void SetUp() override {
        CaldraAppFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it must be
        // tested here before app is used.
        if (HasFatalFailure()) return;
        // Port 0 lets the operating system pick a free port, so Port() is read only after Start.
        ASSERT_TRUE(server.Start(0));
        setenv("VARO_LAN_PORT", std::to_string(server.Port()).c_str(), 1);
        app->WriteProfileString("Server", "History 0", "127.0.0.1");
        app->WriteProfileInt("ConnectType", "SavedConnectionType", kLinkLan);
        LogOn();
    }
    void TearDown() override {
        // app is null if the base set-up failed early, yet TearDown still runs.
        if (app) app->m_protocol.Close();
        unsetenv("VARO_LAN_PORT");
        CaldraAppFixture::TearDown();
    }

    bool SimAtConsole() {
        // Stays true when there is no session; with several, the last one visited decides.
        bool atConsole = true;
        server.ForEachSession([&](SimSession& s) { atConsole = s.AtConsole(); });
        return atConsole;
    }

    void LogOn() {
        CProtocol& protocol = app->m_protocol;
        ASSERT_EQ(protocol.Open(), 1) << "no link to the simulated system";
        ASSERT_TRUE(server.WaitForConnections(1, 10000));
        ASSERT_EQ(protocol.InternalNegoStart(), 1);
        // The console's answer goes to the main frame; give it time to arrive.
        PumpFor(300);
        ASSERT_EQ(protocol.InternalNegoPassword(), 1);
        ASSERT_TRUE(PumpUntil([&] { return !SimAtConsole(); })) << "the system never took the login word";
        CByteArray keys{1, 2, 3, 4};
        ASSERT_EQ(protocol.LogOnReq(keys), 1);
        ASSERT_TRUE(PumpUntil([&] { return system.RequestCount() >= 1; }));
        PumpFor(100);
        // What the log-on chain stores about the system.
        app->m_loggedOn = 1;
        app->m_mpbVersion = CString(system.VersionText().substr(3).c_str());
        app->SetSystemCategoryCode(system.Model().categoryCode);
        system.SetFaults(SimFaults{});
    }

    // Requests of the system set-up group that reached the system.
    std::vector<std::vector<BYTE>> SetupRequests() const {
        std::vector<std::vector<BYTE>> out;
        for (auto& r : system.Requests())
            if (!r.empty() && r[0] == 0x21) out.push_back(r);
        return out;
    }

    // A read from the page of a category, as the page sends it: the wait window first.
    RecordingPage* ReadIntoPage(int category, int pgm, const std::function<int()>& request) {
        RecordingCategoryWindow* window = OpenCategory(category, pgm);
        if (!window) return nullptr;
        app->m_currentPgm = pgm;
        // The two calls signal success differently: BeginRequest with 1, the request with 0. If
        // BeginRequest fails, the request is never sent.
        if (app->BeginRequest() != 1 || request() != 0) return nullptr;
        return window->Page(pgm);
    }

    void ExpectEveryReplyWithTheWaitUntilTheLast(RecordingPage* page, int expected) {
        ASSERT_NE(page, nullptr) << "the read was not sent";
        // Checked before any pumping, while no reply can yet have lowered the count.
        EXPECT_EQ(app->GetPendingReplies(), expected);
        ASSERT_TRUE(PumpUntil([&] { return int(page->replies.size()) >= expected; }, 60000))
            << page->replies.size() << " of " << expected << " replies arrived";
        // Leaves time for a surplus reply to show up before the exact count is checked.
        PumpFor(200);
        ASSERT_EQ(int(page->replies.size()), expected) << "more replies than expected";
        // For expected = 3 this becomes true, true, false. expected must be at least 1, since
        // back() needs an element.
        std::vector<bool> waitOpen(size_t(expected), true);
        waitOpen.back() = false;
        EXPECT_EQ(page->waitOpenAtEntry, waitOpen) << "the wait window must stay open until the last reply";
        EXPECT_EQ(app->GetPendingReplies(), 0);
        EXPECT_FALSE(app->IsWaitDialogOpen());
        EXPECT_TRUE(frame->IsWindowEnabled());
    }

    SimSetupItems& Stored() { return system.GroupStore<SimSetupItems>(); }

    SimSystem system;
    // Declared after system, which it refers to, so it is destroyed first.
    SimTcpServer server{system};
    platform::ScriptedDialogs dialogs;
};

class CaldraSessionVaroS : public CaldraSessionFixture {
protected:
    CaldraSessionVaroS() : CaldraSessionFixture("VARO-S") {}
};
class CaldraSessionVaroL : public CaldraSessionFixture {
protected:
    CaldraSessionVaroL() : CaldraSessionFixture("VARO-L") {}
};
