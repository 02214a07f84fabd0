#pragma once
// An ISDN network with the VARO system behind it, reached the way a Linux PC reaches a
// remote ISDN controller: libcapi20's remote-CAPI module over TCP. The server plays the
// controller: it answers the profile, version and registration requests, the LISTEN,
// CONNECT, B3 and DISCONNECT messages, and hands each call's B-channel data to a peer.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BChannelPeer.h"
#include "core/WinTypes.h"

// One CAPI message that crossed the server's connections.
struct CapiMessageRecord {
    bool fromApplication = false;
    BYTE command = 0;
    BYTE subcommand = 0;
    WORD number = 0;
    DWORD address = 0;  // controller, PLCI or NCCI
    std::vector<BYTE> message;  // as on the wire, without B3 data
    std::vector<BYTE> data;     // the B3 data of a DATA_B3 message
};

// What the network knows of a call placed by the application.
struct RemoteCapiCall {
    DWORD controller = 0;
    DWORD plci = 0;
    WORD cipValue = 0;
    std::string calledNumber;  // digits without the number's type byte
};

class CRemoteCapiServer {
public:
    struct Options {
        int controllers = 1;
        int bChannelsPerController = 2;
        // Non-zero: every CONNECT_REQ is confirmed with this Info and goes no further.
        WORD connectConfInfo = 0;
        // False: placed calls stay unanswered (no CONNECT_ACTIVE_IND).
        bool answerCalls = true;
        // Non-zero: registrations are refused with this Info.
        WORD registerInfo = 0;
        // When set: the Info of the DATA_B3_CONF for each block the application sends on an
        // active call. A non-zero Info refuses the block, which never reaches the call's peer.
        std::function<WORD(const std::vector<BYTE>& block)> dataConfInfo;
    };
    using PeerFactory = std::function<std::unique_ptr<IBChannelPeer>(const RemoteCapiCall&)>;

    CRemoteCapiServer();
    ~CRemoteCapiServer();
    CRemoteCapiServer(const CRemoteCapiServer&) = delete;
    CRemoteCapiServer& operator=(const CRemoteCapiServer&) = delete;

    // Listens on 127.0.0.1 at a port the system picks.
    bool Start();
    void Stop();
    int Port() const { return m_port; }

    void SetOptions(const Options& options);
    // Makes the far end of each call placed from now on.
    void SetPeerFactory(PeerFactory factory);

    std::vector<CapiMessageRecord> Messages() const;
    int Count(bool fromApplication, BYTE command, BYTE subcommand) const;
    int ActiveCalls() const;
    // Waits, at most timeoutMs of real time (a limit that only guards against a hang),
    // until done() holds; done() runs under the server's lock, so it may read Count() and
    // the like but must not block.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 120000) const;

    // An incoming call from the given number to every registered application (CONNECT_IND).
    void OfferIncomingCall(const std::string& callingNumber);
    // The far end clears every call, as when the line drops.
    void HangUpAll();

private:
    struct Connection;
    struct Call;
    class CallLink;

    void Run();
    void Accept();
    bool ReadFrom(Connection& connection);
    void HandleFrame(Connection& connection, const std::vector<BYTE>& body);
    void HandleSpecialRequest(Connection& connection, const std::vector<BYTE>& body);
    void HandleMessage(Connection& connection, const std::vector<BYTE>& body);
    void OnConnectReq(Connection& connection, WORD number, const std::vector<BYTE>& body);
    void OnConnectB3Req(Connection& connection, WORD number, DWORD plci);
    void OnDataB3Req(Connection& connection, WORD number, const std::vector<BYTE>& body);
    void OnDisconnectB3Req(Connection& connection, WORD number, DWORD ncci);
    void OnDisconnectReq(Connection& connection, WORD number, DWORD plci);
    void ClearCall(DWORD plci, WORD reason);
    void DropConnection(int fd);
    Call* FindCallByPlci(DWORD plci);
    Call* FindCallByNcci(DWORD ncci);
    DWORD NewPlci(DWORD controller);
    void SendMessage(int fd, const std::vector<BYTE>& message, const std::vector<BYTE>& data = {});
    void SendBlockOnCall(DWORD plci, const std::vector<BYTE>& block);
    void HangUpCall(DWORD plci);
    void Record(CapiMessageRecord record);

    mutable std::recursive_mutex m_mutex;
    mutable std::condition_variable_any m_changed;
    Options m_options;
    PeerFactory m_peerFactory;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::map<DWORD, std::unique_ptr<Call>> m_calls;  // by PLCI
    std::vector<CapiMessageRecord> m_messages;
    WORD m_nextNumber = 1;
    BYTE m_nextPlci = 1;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_port = 0;
    bool m_stopping = false;
    std::thread m_thread;
};
