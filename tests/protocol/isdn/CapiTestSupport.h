#pragma once
// What the CAPI layer and ISDN session tests share: the simulated network reached over
// libcapi20, a recorder of what the layer tells its owner, and the far end of a call that
// speaks the administration service's handshake as a script says.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capi/RemoteCapiConfig.h"
#include "capi/RemoteCapiServer.h"
#include "isdn/CapiEvents.h"

// Records every callback of the CAPI layer; safe from any thread.
class CapiEventLog : public ICapiEvents {
public:
    void OnListenConf() override { ++listenConfs; }
    void OnDataB3Conf(WORD, WORD) override { ++dataB3Confs; }
    void OnConnectionUp() override { ++connectionsUp; }
    void OnLineLost() override { ++linesLost; }
    void OnDataBlock(const BYTE* data, std::size_t available, WORD) override {
        std::lock_guard lock(mutex);
        blocks.emplace_back(data, data + available);
    }
    void OnIncomingCall(int slot, const CapiStruct& caller) override {
        std::lock_guard lock(mutex);
        incoming.emplace_back(slot, caller);
    }
    void OnConnectionState(int slot, int state) override {
        std::lock_guard lock(mutex);
        states.emplace_back(slot, state);
    }

    std::vector<std::vector<BYTE>> Blocks() {
        std::lock_guard lock(mutex);
        return blocks;
    }
    std::vector<std::pair<int, int>> States() {
        std::lock_guard lock(mutex);
        return states;
    }

    std::atomic<int> listenConfs{0}, dataB3Confs{0}, connectionsUp{0}, linesLost{0};
    std::mutex mutex;
    std::vector<std::vector<BYTE>> blocks;
    std::vector<std::pair<int, CapiStruct>> incoming;
    std::vector<std::pair<int, int>> states;
};

// What the far end of the administration service does, set by each test. The peer's
// callbacks run on the network's thread under its lock; the test reads what was received
// through CRemoteCapiServer::WaitUntil, under the same lock.
struct AdminServiceScript {
    bool greet = true;                // NEGO_START when the call comes up
    enum class ServiceAnswer { Ack, Nack, None } service = ServiceAnswer::Ack;
    bool answerVersion = true;
    int packetFailsOnStart = 0;       // PACKET_FAIL instead of START_ACK this many times
    std::string version = "2.2Ah";
    std::vector<std::vector<BYTE>> received;  // every block the PC sent
    IBChannelLink* link = nullptr;            // the latest call, once it is up

    int CountReceived(const std::vector<BYTE>& frame) const;
};

class AdminServicePeer : public IBChannelPeer {
public:
    explicit AdminServicePeer(std::shared_ptr<AdminServiceScript> script) : m_script(std::move(script)) {}
    void OnCallUp(IBChannelLink& link) override;
    void OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) override;

private:
    std::shared_ptr<AdminServiceScript> m_script;
};

// A simulated network on an ephemeral port, and libcapi20 pointed at it.
class CapiNetworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetOptions(const CRemoteCapiServer::Options& options) { m_server.SetOptions(options); }
    // Every later call is answered by a peer following the script.
    std::shared_ptr<AdminServiceScript> UseAdminServicePeer();
    // Leaves libcapi20 with no connection open: it keeps its control connection after a
    // registration that failed, and would use it in the next test of this process.
    void ResetLibcapi20();

    CRemoteCapiServer m_server;
    std::unique_ptr<CRemoteCapiConfig> m_config;
};

// The frames of the handshake as they travel.
namespace admin_frames {
inline const std::vector<BYTE> kNegoStart = {0x02, 0x10, 0x10, 0x03};
inline const std::vector<BYTE> kServiceReq = {0x02, 0x10, 0x11, 0x01, 0x14, 0x03};
inline const std::vector<BYTE> kServiceAck = {0x02, 0x10, 0x12, 0x01, 0x14, 0x03};
inline const std::vector<BYTE> kServiceNack = {0x02, 0x10, 0x13, 0x01, 0x14, 0x03};
inline const std::vector<BYTE> kVersionReq = {0x02, 0x10, 0x14, 0x03};
inline const std::vector<BYTE> kStartReq = {0x02, 0x10, 0x16, 0x01, 0x14, 0x03};
inline const std::vector<BYTE> kStartAck = {0x02, 0x10, 0x17, 0x01, 0x14, 0x03};
inline const std::vector<BYTE> kPacketFail = {0x02, 0xEE, 0x10, 0x03};
}  // namespace admin_frames

// The whole text of a file, empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// The bytes of each line of an ISDN session file that begins with label (anywhere in a
// line, "\n" included when given), one list per line: "**" as an empty byte, two hex
// digits, or a letter or digit as itself; "<" and ">" only mark. Any other token fails
// the test.
std::vector<std::vector<std::optional<BYTE>>> ShownByteLines(const std::string& text, const std::string& label);
