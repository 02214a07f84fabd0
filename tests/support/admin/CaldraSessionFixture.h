#pragma once
// Caldra logged on to the simulated system over loopback TCP through its password
// dialog, with the load chain run to its end.
#include <string>

#include "admin/CaldraAppFixture.h"
#include "core/SimNumbering.h"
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

// What Caldra knows of the system from its log-on, and the system's own log-on data.
// A test that leaves it as it found it has not changed the log-on.
struct CaldraLogOnState {
    std::vector<int> numbers;
    std::vector<std::string> texts;
    bool operator==(const CaldraLogOnState&) const = default;
};

// The parts of one logged-on session: the system, its server, the clock the session
// runs on and Caldra in a folder of its own.
struct CaldraSessionParts {
    CaldraSessionParts(const char* model, std::string key) : system(*FindSimModel(model), "1234"), key(std::move(key)) {}
    ~CaldraSessionParts() {
        if (!app) return;
        // Ended after its suite's last test: nothing may wait for an operator here.
        platform::ScriptedMessageBoxes boxes;
        platform::ScriptedDialogs dialogs;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        app->m_protocol.Close();
        EndCaldra(app);
        QDir::setCurrent(previous);
    }
    QTemporaryDir workDir;
    platform::FakeClock clock;
    SimSystem system;
    SimTcpServer server{system};
    std::unique_ptr<CCaldraApp> app;
    std::string key;           // the model and version it logs on with; empty: never kept
    CaldraLogOnState loggedOn; // as the log-on left it
    int currentCategory = 0, currentPgm = 0, subRequest = 0;
};

class CaldraSessionFixture : public CaldraAppFixture {
protected:
    // model: the system's; logOnAtStart: the session logs on before the test. The tests
    // of one suite that log on at start share one session as long as each leaves the
    // log-on as it found it (see Keep): the system's stored data and faults go back to
    // the model's between them, their windows close, and a test that changes the
    // log-on, fails or leaves anything under way has the next one log on afresh.
    explicit CaldraSessionFixture(const char* model = "VARO-M", bool logOnAtStart = true)
        : CaldraSessionFixture(model, logOnAtStart, logOnAtStart ? std::string(model) : std::string()) {}
    // For a session whose system gets its MPB version before the log-on: shared under
    // the model and that version.
    CaldraSessionFixture(const char* model, const char* version)
        : CaldraSessionFixture(model, false, version ? std::string(model) + "/" + version : std::string()) {}

    static void TearDownTestSuite() { KeptSession().reset(); }
    // Whether this test goes on in a session an earlier test of the suite logged on.
    bool Kept() const { return m_kept; }

    void SetUp() override {
        if (m_kept) {
            EnterFolder(m_parts->workDir);
            app = m_parts->app.get();
            frame = app->GetMainFrame();
            platform::SetClock(&clock);
            setenv("VARO_LAN_PORT", std::to_string(server.Port()).c_str(), 1);
            m_requestsOfLogOn = system.RequestCount();
            // The key names all that comes before the log-on; a fixture that changes
            // the system before it must put that in the key.
            ASSERT_TRUE(LogOnState() == m_parts->loggedOn) << "the kept session is not as its log-on left it";
            return;
        }
        KeptSession().reset();
        EnterFolder(m_parts->workDir);
        StartCaldra(m_parts->app);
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
        if (!Keep() && m_parts->app) {
            app->m_protocol.Close();
            StopCaldra(m_parts->app);
        }
        unsetenv("VARO_LAN_PORT");
        LeaveFolder();
        platform::SetClock(nullptr);
    }

    // Whether the session is kept for the suite's next test: it logged on at the start
    // and is logged on still, nothing failed, Caldra and the system are at rest with
    // nothing under way and the log-on is as it was. Kept, it is made ready for the
    // next test: windows closed, the system's data and faults as the model makes them.
    bool Keep() {
        if (m_parts->key.empty() || !m_parts->app || HasFailure()) return false;
        if (!DrainPosted([&] { return server.Idle(); })) return false;
        if (!app->LogonState().IsLoggedOn() || !app->m_protocol.IsConnected() || app->GetPendingReplies() != 0 ||
            app->IsWaitDialogOpen() || !dialogs.Pending().empty())
            return false;
        frame->DestroyAllCategoryWindows();
        frame->DisposeRetiredWindows();
        if (!DrainPosted([&] { return server.Idle(); }) || LogOnState() != m_parts->loggedOn) return false;
        app->Route().SetCategory(m_parts->currentCategory);
        app->Route().SetPage(app->Route().GetCategory(), m_parts->currentPgm);
        app->Route().SetSubRequest(m_parts->subRequest);
        system.SetFaults(SimFaults{});
        system.ResetStores();
        KeptSession() = m_parts;
        return true;
    }

    CaldraLogOnState LogOnState() const {
        CaldraLogOnState s;
        s.numbers = {app->LogonState().IsLoggedOn(), app->LogonState().GetSystemCategoryCode(), app->LogonState().GetPlanType(), app->LogonState().GetFirstStationGroup(),
                     g_languageSelect, app->LogonState().Stations().GetPlanType(), app->LogonState().Stations().GetCount()};
        for (int i = 1; i <= app->LogonState().Stations().GetCount(); ++i) s.numbers.push_back(app->LogonState().Stations().GetEntry(i));
        for (int slot = 1; slot <= BoardSlotTable::kSlotCount; ++slot) {
            s.numbers.push_back(app->LogonState().BoardSlots().GetBoardType(slot));
            s.numbers.push_back(app->LogonState().BoardSlots().GetPort(slot));
        }
        // What the operator sees besides the pages: the Item Window's choice, the trace.
        CTreeCtrl* tree = frame->m_itemTree.GetTree();
        s.numbers.push_back(tree ? int(tree->GetCount()) : -1);
        s.numbers.push_back(app->m_protocol.IsOpenedTraceDlg());
        s.texts = {std::string(app->LogonState().GetMpbVersion()), system.VersionText(), system.Password(),
                   std::to_string(reinterpret_cast<std::uintptr_t>(tree ? tree->GetSelectedItem() : nullptr))};
        return s;
    }

    bool SimAtConsole() {
        bool atConsole = true;
        server.ForEachSession([&](SimSession& s) { atConsole = s.AtConsole(); });
        return atConsole;
    }

    // Logs on as a person does: OK in the password dialog, then the load chain to its end.
    void LogOn() {
        LogOnWithPassword("");
        ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() && !ChainRunning(); }))
            << "the log-on and its load chain never ended";
        system.SetFaults(SimFaults{});
        m_requestsOfLogOn = system.RequestCount();
        m_parts->loggedOn = LogOnState();
        m_parts->currentCategory = app->Route().GetCategory();
        m_parts->currentPgm = app->Route().GetPgm();
        m_parts->subRequest = app->Route().GetSubRequest();
    }

    // Presses OK in the password dialog with the password typed in.
    void LogOnWithPassword(const char* password) {
        ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr) << "no password dialog";
        platform::DialogDriver logon(*app->GetLogonSession().LogonDialog());
        ASSERT_TRUE(logon.SetText(IDC_LOGON_PASSWORD, password));
        ASSERT_TRUE(logon.Ok());
    }

    // Handles what is posted until Caldra and the system have nothing more to say to
    // each other: how a test sees that nothing more came.
    void Drain() {
        EXPECT_TRUE(DrainPosted([&] { return server.Idle(); })) << "Caldra and the system never came to rest";
    }

    bool ChainRunning() const {
        return app->GetLogonSession().m_waitPlanType || app->GetLogonSession().m_waitMpbVersion || app->GetLogonSession().m_waitFlexPlan || app->GetLogonSession().m_waitFlexPlanA ||
               app->GetLogonSession().m_waitSlots;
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
        app->Route().SetPage(app->Route().GetCategory(), pgm);
        if (app->BeginRequest() != 1 || request() != 0) return nullptr;
        return window->Page(pgm);
    }

    void ExpectEveryReplyWithTheWaitUntilTheLast(RecordingPage* page, int expected) {
        ASSERT_NE(page, nullptr) << "the read was not sent";
        EXPECT_EQ(app->GetPendingReplies(), expected);
        ASSERT_TRUE(PumpUntil([&] { return int(page->replies.size()) >= expected; }))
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

    // What the system keeps, all in its one keyed store; the set-up items read through it.
    SimItemStore& Stored() { return system.GroupStore<SimItemStore>(); }
    WORD StoredStationNumber(size_t port) { return SimStationNumbers(system).at(port); }
    int StoredWtibPorts() {
        const std::vector<BYTE> held = Stored().Get({SimPpiHandler::kWtibPorts, 0, 0});
        return held.size() == 2 ? held[0] << 8 | held[1] : -1;
    }
    BYTE StoredPlanType() { return SimPpiHandler::PlanType(system); }
    SimPpiHandler::Slot StoredSlot(int slot) { return SimPpiHandler::RackSlot(system, slot); }
    void StoreSlot(int slot, SimPpiHandler::Slot held) { SimPpiHandler::SetRackSlot(system, slot, held); }

    // Every request of code (any group) that reached the system since the log-on,
    // read as the system reads it: item, operation, data.
    std::vector<SimRequest> Sent(WORD code) const { return SimRequestsOf(system, code, m_requestsOfLogOn); }
    // Writes of code since the log-on, one per record whether fixed or counted.
    size_t WritesOf(WORD code) const {
        size_t n = 0;
        for (const SimRequest& r : Sent(code)) n += r.op == kSimWrite;
        return n;
    }

private:
    CaldraSessionFixture(const char* model, bool logOnAtStart, std::string key)
        : m_parts(Parts(model, std::move(key))), m_kept(m_parts->app != nullptr), m_logOnAtStart(logOnAtStart) {}
    // The suite's kept session when it has this key, else new parts.
    static std::shared_ptr<CaldraSessionParts> Parts(const char* model, std::string key) {
        std::shared_ptr<void>& kept = KeptSession();
        auto parts = std::static_pointer_cast<CaldraSessionParts>(kept);
        kept.reset();
        if (parts && !key.empty() && parts->key == key) return parts;
        parts.reset();
        return std::make_shared<CaldraSessionParts>(model, std::move(key));
    }

    std::shared_ptr<CaldraSessionParts> m_parts;
    bool m_kept;

protected:
    // The session's folder, the current one while the test runs.
    QTemporaryDir& workDir = m_parts->workDir;
    platform::FakeClock& clock = m_parts->clock;
    SimSystem& system = m_parts->system;
    SimTcpServer& server = m_parts->server;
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
