// The CAPI application layer against the simulated network, through libcapi20.
#include <capi20.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "CapiTestSupport.h"
#include "capi/CapiDriver.h"
#include "isdn/CapiApplication.h"

namespace {
// Runs CCapiApplication through libcapi20 against a simulated network and checks both ends of each
// exchange. A test registers, starts an action, then polls: polling handles the queued messages
// one by one, which moves the slot states and fills the event log, while the server records what
// crossed the wire. Options for the server are set before registering. What the application put is
// counted on the server's side, so a count that must be exact is taken after a synchronising
// request.
constexpr BYTE kConnect = 0x02, kDisconnect = 0x04, kListen = 0x05, kAlert = 0x01, kConnectB3 = 0x82,
               kDisconnectB3 = 0x84, kDataB3 = 0x86;
constexpr BYTE kReq = 0x80, kResp = 0x83;

// Keeps the network side of the latest call for the test to drive.
class LinkHolder : public IBChannelPeer {
public:
    // The peer stores the link in the fixture's atomic rather than in itself, so the test can
    // reach it without holding the peer. A later call overwrites it.
    explicit LinkHolder(std::atomic<IBChannelLink*>& link) : m_link(link) {}
    void OnCallUp(IBChannelLink& link) override { m_link = &link; }
    void OnBlock(IBChannelLink&, const std::vector<BYTE>& block) override { received.push_back(block); }
    std::vector<std::vector<BYTE>> received;

private:
    std::atomic<IBChannelLink*>& m_link;
};

class CapiApplicationTest : public CapiNetworkTest {
protected:
    // The base class sets up first, since the peer factory is then installed on its server. The
    // trace callback locks because one test handles messages on two threads.
    void SetUp() override {
        CapiNetworkTest::SetUp();
        m_capi = std::make_unique<CCapiApplication>(&m_events);
        m_capi->SetTraceCallback([this](const char* text, int, const BYTE*) {
            std::lock_guard lock(m_traceMutex);
            m_trace += text;
        });
        m_server.SetPeerFactory([this](const RemoteCapiCall&) { return std::make_unique<LinkHolder>(m_link); });
    }
    void TearDown() override {
        // The application goes before the base class takes down the network side. Left to the
        // member's own destructor, it would outlive that teardown.
        m_capi.reset();
        CapiNetworkTest::TearDown();
    }

    std::string Trace() {
        // Returns a copy made under the lock, so the caller can search it while messages are still
        // being traced.
        std::lock_guard lock(m_traceMutex);
        return m_trace;
    }
    void ClearTrace() {
        std::lock_guard lock(m_traceMutex);
        m_trace.clear();
    }

    // Handles messages until done() holds; false after 2 minutes of real time, a limit
    // that only guards against a hang.
    bool PollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // The condition is tested again after every single message, so a test can stop at a
        // passing state such as CONNECTION_D_CONNECT_PENDING. Waiting happens only when nothing
        // was handled, which lets a filled queue drain without pauses.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!m_capi->Handle_CAPI_Msg()) m_capi->WaitForMessage(5);
        }
        return true;
    }

    int Count(BYTE command, BYTE subcommand) { return m_server.Count(true, command, subcommand); }

    // Everything the application put before this has reached the network.
    void SyncWithNetwork() {
        // A LISTEN_REQ serves as a marker: it is put after everything else, so once the server
        // counts one more, the earlier messages have arrived too. The old count must be read
        // before the request is put, or the wait could miss it. Each use adds LISTEN_REQ messages
        // to the record.
        const int listens = Count(kListen, kReq);
        ASSERT_EQ(m_capi->ListenAll(0), CAPI_NO_ERROR);
        ASSERT_TRUE(m_server.WaitUntil([&] { return m_server.Count(true, kListen, kReq) > listens; }));
    }
    // How many of these messages the application has put so far.
    int Sent(BYTE command, BYTE subcommand) {
        // Without the synchronising step, an expected count of 0 could pass merely because the
        // message was still on its way.
        SyncWithNetwork();
        return Count(command, subcommand);
    }

    // Registers and brings one call up to B3 connected; returns its slot.
    int CallUp() {
        // The checks here are EXPECT because the fatal ASSERT forms need a function returning
        // void; a failed call-up therefore still returns, possibly with slot -1.
        EXPECT_EQ(m_capi->RegisterCAPI(), 1);
        int slot = -1;
        EXPECT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), CAPI_NO_ERROR);
        EXPECT_TRUE(PollUntil([&] { return m_capi->GetConnectionState(slot) == CONNECTION_B3_CONNECTED; }));
        // The application may see B3 connected before the network side has stored its link, so
        // this wait keeps callers from dereferencing null.
        EXPECT_TRUE(m_server.WaitUntil([&] { return m_link.load() != nullptr; }));
        return slot;
    }

    const CapiMessageRecord* FindSent(BYTE command, BYTE subcommand) {
        // The result points into m_records, so it holds only until the next FindSent replaces that
        // copy. The first match is returned, or null if there is none.
        m_records = m_server.Messages();
        for (const auto& r : m_records)
            if (r.fromApplication && r.command == command && r.subcommand == subcommand) return &r;
        return nullptr;
    }

    CapiEventLog m_events;
    std::unique_ptr<CCapiApplication> m_capi;
    std::atomic<IBChannelLink*> m_link{nullptr};
    std::vector<CapiMessageRecord> m_records;
    std::mutex m_traceMutex;
    std::string m_trace;
};

// Picks one slot's states out of the shared log, in the order they were reported.
std::vector<int> StatesOf(const std::vector<std::pair<int, int>>& log, int slot) {
    std::vector<int> states;
    for (const auto& [s, state] : log)
        if (s == slot) states.push_back(state);
    return states;
}

TEST_F(CapiApplicationTest, OutgoingCallWalksTheSlotStatesUpAndDown) {
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    ASSERT_EQ(m_capi->ListenAll(0), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return m_events.listenConfs == 1; }));

    int slot = -1;
    ASSERT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), CAPI_NO_ERROR);
    ASSERT_EQ(slot, 0);
    ASSERT_TRUE(PollUntil([&] { return m_capi->GetConnectionState(slot) == CONNECTION_B3_CONNECTED; }));
    // State 4 is B3 connected, where the poll stopped; the three before it show that no step was
    // skipped.
    EXPECT_EQ(StatesOf(m_events.States(), slot), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_events.connectionsUp, 1);

    // The CONNECT_REQ names the slot by its message number and carries the call's structs.
    const CapiMessageRecord* request = FindSent(kConnect, kReq);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->number, 0) << "message number = slot";
    EXPECT_EQ(request->address, 1u) << "controller";
    const std::vector<BYTE>& m = request->message;
    // The offsets follow from the layout: 8 header bytes, the controller at 8 to 11, the CIP value
    // at 12, low byte first, and the called number at 14. That struct takes 1 + 5 bytes, so the
    // empty calling number is at 20 and the subaddress fills 21 to 26, which makes 27 bytes the
    // least needed.
    ASSERT_GE(m.size(), 27u);
    EXPECT_EQ(m[12] | m[13] << 8, 2) << "CIP value of mask 4";
    EXPECT_EQ(std::vector<BYTE>(m.begin() + 14, m.begin() + 20), (std::vector<BYTE>{5, 0x80, '2', '0', '0', '1'}));
    EXPECT_EQ(m[20], 0) << "no calling party number";
    EXPECT_EQ(std::vector<BYTE>(m.begin() + 21, m.begin() + 27),
              (std::vector<BYTE>{5, 0x80, 0x50, 0x2A, 0x2A, 0x2A}));
    ASSERT_NE(FindSent(kConnectB3, kReq), nullptr) << "CONNECT_ACTIVE_IND of our own call asks for B3";

    ASSERT_EQ(m_capi->DisconnectSlot(slot), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return !m_capi->Table().IsValid(slot); }));
    // Clearing goes layer by layer: 5 while B3 is being disconnected, 2 once only the D-channel
    // connection is left, 6 while that is being cleared, and 0 when the slot is freed.
    EXPECT_EQ(StatesOf(m_events.States(), slot), (std::vector<int>{1, 2, 3, 4, 5, 2, 6, 0}));
    EXPECT_EQ(Sent(kDisconnectB3, kReq), 1);
    EXPECT_EQ(Sent(kDisconnect, kReq), 1) << "DISCONNECT_B3_IND of our own clearing clears the call";
    EXPECT_EQ(Sent(kDisconnect, kResp), 1);
    EXPECT_EQ(m_capi->ReleaseCAPI(), CAPI_NO_ERROR);
}

TEST_F(CapiApplicationTest, ACallWithAllSlotsTakenAnswers0x1108AndPutsNothing) {
    CRemoteCapiServer::Options options;
    // Unanswered calls keep their slots, and eight B channels match the eight slots, so the table
    // is what runs out and not the network.
    options.answerCalls = false;
    options.bChannelsPerController = 8;
    SetOptions(options);
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    for (int i = 0; i < ConnectionTable::kSlots; ++i) {
        int slot = -1;
        ASSERT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), CAPI_NO_ERROR);
        EXPECT_EQ(slot, i);
    }
    // Starts at 5, so that the -1 below can only come from Connect writing it.
    int slot = 5;
    EXPECT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), 0x1108u);
    EXPECT_EQ(slot, -1);
    EXPECT_NE(Trace().find("Error: no available connection identifiers\n"), std::string::npos);
    EXPECT_EQ(Sent(kConnect, kReq), 8);
}

TEST_F(CapiApplicationTest, AConnectConfErrorFreesItsSlotAndItsSessionSlot) {
    CRemoteCapiServer::Options options;
    options.connectConfInfo = 0x2002;
    SetOptions(options);
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    int slot = -1;
    ASSERT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), CAPI_NO_ERROR);
    // Set before any polling: the CONNECT_CONF that frees the slot is handled only in PollUntil,
    // and the session's entry must exist by then to be seen cleared.
    m_capi->SetSessionSlot(0, slot);
    ASSERT_TRUE(PollUntil([&] { return !m_capi->Table().IsValid(slot); }));
    EXPECT_EQ(m_capi->SessionSlot(0), -1);
    EXPECT_EQ(StatesOf(m_events.States(), slot), (std::vector<int>{1, 0}));
    const std::string trace = Trace();
    EXPECT_NE(trace.find("Error: Info value 0x2002 indicates error, function Handle_Confirmation\n"), std::string::npos);
    EXPECT_NE(trace.find(std::string(" ..... ") + capi_info2str(0x2002) + " .....\n"), std::string::npos);
}

TEST_F(CapiApplicationTest, DataBlocksTravelBothWaysAndEveryIndicationIsAnswered) {
    const int slot = CallUp();
    const std::vector<BYTE> out = {0x02, 0x14, 0x10, 0x00, 0x01, 0x55, 0x03};
    ASSERT_EQ(m_capi->SendDataB3(slot, out.data(), WORD(out.size()), 77), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return m_events.dataB3Confs == 1; }));
    const CapiMessageRecord* request = FindSent(kDataB3, kReq);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->data, out);

    // An empty block is answered but not passed on: the driver holds its buffer till then.
    m_link.load()->SendBlock({1, 2, 3});
    m_link.load()->SendBlock({});
    m_link.load()->SendBlock({4});
    // Three responses are awaited although only two blocks are logged, because the empty one is
    // answered as well.
    ASSERT_TRUE(PollUntil([&] { return Count(kDataB3, kResp) == 3; }));
    EXPECT_EQ(m_events.Blocks(), (std::vector<std::vector<BYTE>>{{1, 2, 3}, {4}}));

    // Multisets keep repeated handles apart, so a handle indicated twice must also be answered
    // twice. The handle is at byte 18 of the indication, after the NCCI, a 4-byte data pointer and
    // a 2-byte length, but directly after the NCCI, at 12, in the response.
    std::multiset<WORD> indicated, answered;
    for (const auto& r : m_server.Messages()) {
        if (r.command != kDataB3) continue;
        if (!r.fromApplication && r.subcommand == 0x82) indicated.insert(WORD(r.message[18] | r.message[19] << 8));
        if (r.fromApplication && r.subcommand == kResp) answered.insert(WORD(r.message[12] | r.message[13] << 8));
    }
    EXPECT_EQ(answered, indicated) << "each DATA_B3_RESP carries its indication's data handle";
}

TEST_F(CapiApplicationTest, FarEndClearingFreesTheSlotAndReportsTheLineLost) {
    const int slot = CallUp();
    m_link.load()->HangUp();
    ASSERT_TRUE(PollUntil([&] { return !m_capi->Table().IsValid(slot); }));
    EXPECT_EQ(m_events.linesLost, 1);
    const auto states = StatesOf(m_events.States(), slot);
    // Only the last two states matter here. The slot goes through 2 straight to 0, without the 5
    // and 6 of a clearing begun on this side.
    EXPECT_EQ(std::vector<int>(states.end() - 2, states.end()), (std::vector<int>{2, 0}));
    EXPECT_EQ(Sent(kDisconnectB3, kResp), 1);
    EXPECT_EQ(Sent(kDisconnect, kResp), 1);
    EXPECT_EQ(Sent(kDisconnect, kReq), 0) << "the far end cleared; this side only answers";
}

TEST_F(CapiApplicationTest, IncomingCallsAreAlertedAndNeverAccepted) {
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    ASSERT_EQ(m_capi->ListenAll(4), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return m_events.listenConfs == 1; }));

    m_server.OfferIncomingCall("5551234");
    ASSERT_TRUE(PollUntil([&] { return Count(kAlert, kReq) == 1; }));
    ASSERT_EQ(m_events.incoming.size(), 1u);
    const int first = m_events.incoming[0].first;
    // The length 9 covers the two leading bytes and seven digits.
    EXPECT_EQ(m_events.incoming[0].second, (CapiStruct{9, 0x00, 0x80, '5', '5', '5', '1', '2', '3', '4'}));
    // After alerting, the call stays pending, since no accepting CONNECT_RESP is put.
    EXPECT_EQ(m_capi->GetConnectionState(first), CONNECTION_D_CONNECT_PENDING);
    EXPECT_EQ(m_capi->SessionSlot(0), first);

    // Two calls fill the session's two slots; a third is refused with Reject 2.
    m_server.OfferIncomingCall("5551235");
    m_server.OfferIncomingCall("5551236");
    // The alerted calls have had no CONNECT_RESP, so the only one counted is the refusal, and
    // FindSent below cannot pick up another call's answer.
    ASSERT_TRUE(PollUntil([&] { return Count(kConnect, kResp) == 1 && m_capi->Table().CountOnController(1) == 2; }));
    const CapiMessageRecord* refusal = FindSent(kConnect, kResp);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->message[12] | refusal->message[13] << 8, 2) << "Reject";
    EXPECT_NE(m_capi->SessionSlot(1), -1);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("***** incoming call ,ID " + std::to_string(first) + ", caller: \"5551234\" *****\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("***** no free slot available, rejecting call... *****\n"), std::string::npos);
}

TEST_F(CapiApplicationTest, DisconnectSlotInStateZeroOrSixPutsNothing) {
    CRemoteCapiServer::Options options;
    options.answerCalls = false;
    SetOptions(options);
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    int slot = -1;
    ASSERT_EQ(m_capi->Connect(slot, "2001", nullptr, 4, 0, 1, 0, nullptr), CAPI_NO_ERROR);
    EXPECT_EQ(m_capi->DisconnectSlot(slot), CAPI_NO_ERROR) << "state 0, before CONNECT_CONF";
    // Sent does not poll, so the CONNECT_CONF stays unhandled and the slot is still in state 0
    // until the PollUntil below.
    EXPECT_EQ(Sent(kDisconnect, kReq), 0);

    ASSERT_TRUE(PollUntil([&] { return m_capi->GetConnectionState(slot) == CONNECTION_D_CONNECT_PENDING; }));
    ASSERT_EQ(m_capi->DisconnectSlot(slot), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return m_capi->GetConnectionState(slot) == CONNECTION_D_DISCONNECT_PENDING; }));
    // Nothing is polled since state 6 was seen, so the slot cannot have moved on before this
    // second call.
    EXPECT_EQ(m_capi->DisconnectSlot(slot), CAPI_NO_ERROR) << "state 6";
    EXPECT_EQ(Sent(kDisconnect, kReq), 1);
}

TEST_F(CapiApplicationTest, EveryMessageIsTracedAndAnEmptyQueueWritesNothing) {
    ASSERT_EQ(m_capi->RegisterCAPI(), 1);
    ClearTrace();
    EXPECT_FALSE(m_capi->Handle_CAPI_Msg());
    EXPECT_EQ(Trace(), "") << "an empty queue is no error";

    ASSERT_EQ(m_capi->ListenAll(0), CAPI_NO_ERROR);
    ASSERT_TRUE(PollUntil([&] { return m_events.listenConfs == 1; }));
    // Identifiers, numbers and times vary and are matched by shape only. The name is padded to 26
    // columns: 10 letters and 16 spaces here, 11 and 15 for LISTEN_CONF. The lengths are decimal.
    const std::regex request("\nLISTEN_REQ {16} ID=\\d{3} #0x[0-9a-f]{4} LEN=0026     \\d{2}:\\d{2}:\\d{2}:\\d{2}\n");
    const std::regex confirmation("\nLISTEN_CONF {15} ID=\\d{3} #0x[0-9a-f]{4} LEN=0014     \\d{2}:\\d{2}:\\d{2}:\\d{2}\n");
    const std::string trace = Trace();
    EXPECT_TRUE(std::regex_search(trace, request)) << trace;
    EXPECT_TRUE(std::regex_search(trace, confirmation)) << trace;
}

TEST_F(CapiApplicationTest, TwoThreadsPollingTheLayerEachTakeWholeMessages) {
    const int slot = CallUp();
    ASSERT_GE(slot, 0);
    constexpr int kBlocks = 500;
    for (int i = 0; i < kBlocks; ++i) {
        // The index needs two bytes, as 500 blocks exceed 256: the first byte holds the high part
        // and the other 39 the low part. Block 300 is 0x01 followed by 39 times 0x2C, so a block
        // mixed from two messages would show.
        std::vector<BYTE> block(40, BYTE(i));
        block[0] = BYTE(i >> 8);
        m_link.load()->SendBlock(block);
    }
    // Both threads stop on the server's count of responses, whichever thread put them. The result
    // of PollUntil is dropped here; a timeout would show in the block count below.
    auto poll = [&] { PollUntil([&] { return m_server.Count(true, kDataB3, kResp) >= kBlocks; }); };
    std::thread other(poll);
    poll();
    other.join();

    const auto blocks = m_events.Blocks();
    ASSERT_EQ(blocks.size(), std::size_t(kBlocks));
    std::set<int> seen;
    for (const auto& block : blocks) {
        ASSERT_EQ(block.size(), 40u);
        const int index = block[0] << 8 | block[1];
        EXPECT_EQ(std::vector<BYTE>(block.begin() + 1, block.end()), std::vector<BYTE>(39, BYTE(index)));
        seen.insert(index);
    }
    // With 500 blocks logged, 500 different indexes mean that none was lost or handled twice.
    EXPECT_EQ(seen.size(), std::size_t(kBlocks)) << "every block handled once";
}

TEST_F(CapiApplicationTest, NoControllerIsReportedAndNothingIsRegistered) {
    CRemoteCapiServer::Options options;
    options.controllers = 0;
    SetOptions(options);
    EXPECT_EQ(m_capi->RegisterCAPI(), 0);
    EXPECT_FALSE(m_capi->IsRegistered());
    EXPECT_EQ(Trace(), "\nError: No ISDN-controller installed\n");
    ResetLibcapi20();
}

TEST_F(CapiApplicationTest, RefusedRegistrationIsReportedWithItsCode) {
    CRemoteCapiServer::Options options;
    options.registerInfo = 0x1001;
    SetOptions(options);
    EXPECT_EQ(m_capi->RegisterCAPI(), 0);
    // libcapi20 reports any refusal of a remote controller as 0x1008.
    EXPECT_EQ(Trace(), "\nError: registering the application in function RegisterCAPI, code: 1008\n");
    ResetLibcapi20();
}

TEST(CapiApplicationNoDriverTest, AMachineWithoutIsdnDriverIsReported) {
    // Points libcapi20 at an unused port, so no server answers. It is declared before the
    // application, and so is in force first and destroyed after it.
    CRemoteCapiConfig config(CRemoteCapiConfig::UnusedPort());
    ASSERT_TRUE(config.IsValid());
    CCapiApplication capi;
    std::string trace;
    capi.SetTraceCallback([&](const char* text, int, const BYTE*) { trace += text; });
    EXPECT_FALSE(capi.IsCapiInstalled());
    EXPECT_EQ(capi.RegisterCAPI(), 0);
    EXPECT_EQ(trace, "\nError: ISDN-driver not installed\n");
}
}  // namespace
