#pragma once
// A Hayes modem in front of a peer, on a pseudo-terminal. In command mode it answers
// AT commands (echo as ATE says, OK to the rest); ATD answers as the test asked:
// CONNECT and then every byte goes to and from a new peer until the carrier drops,
// or silence, BUSY, NO CARRIER, NO ANSWER, ERROR. When the PC closes the line the
// modem hangs up, as it does when DTR drops.
#include <condition_variable>
#include <memory>
#include <string>
#include <vector>

#include "modem/SimLinePeer.h"
#include "modem/SimPtyLine.h"

class SimModem : public SimPtyLine {
public:
    enum class Answer { Connect, Silent, Busy, NoCarrier, NoAnswer, Error };

    explicit SimModem(SimPeerFactory peers);
    ~SimModem() override;

    bool Start(const std::string& linkPath = "") { return StartLine(linkPath); }
    void Stop() { StopLine(); }

    // How the next dials are answered (Connect at first).
    void SetAnswer(Answer answer);
    // Ends a connected call as a lost carrier does: "NO CARRIER", then the line hangs up.
    // What the PC sent before reaches the system first.
    void DropCarrier();

    bool InDataMode() const;
    // True while a dial goes unanswered (Silent), until any key ends it.
    bool IsDialing() {
        std::lock_guard lock(Lock());
        return m_dialing;
    }
    // Waits until the modem is (or is no longer) connected; the real-time limit only
    // guards against a hang.
    bool WaitForDataMode(bool connected, int timeoutMs = 120000) const;
    // Every command line received, as typed (without the carriage return).
    std::vector<std::string> Commands() const;
    std::string LastNumber() const;
    int Calls() const;
    // Runs fn on the connected call's peer (null when none), serialised with the line.
    template <typename Fn>
    void WithPeer(Fn fn) {
        std::lock_guard lock(Lock());
        fn(m_peer.get());
    }

protected:
    void OnReceive(const BYTE* bytes, int count) override;
    void OnPcClosed() override;
    void OnIdle() override;

private:
    struct DataTransport : SimTransport {
        explicit DataTransport(SimModem& modem) : modem(modem) {}
        void Write(const BYTE* bytes, int count) override;
        void Drop() override;
        SimModem& modem;
    };

    void CommandBytes(const BYTE* bytes, int count);
    void RunCommand(const std::string& line);
    void Dial(const std::string& number);
    void EndCall(bool tellPc);
    void Changed();

    SimPeerFactory m_peers;
    DataTransport m_transport{*this};
    std::unique_ptr<SimLinePeer> m_peer;
    Answer m_answer = Answer::Connect;
    bool m_echo = true;
    bool m_dialing = false;  // a silent dial waits for any key
    bool m_dataMode = false;
    std::atomic<bool> m_dropRequested{false};
    std::string m_line;
    std::vector<std::string> m_commands;
    std::string m_lastNumber;
    int m_calls = 0;
    mutable std::mutex m_stateMutex;
    mutable std::condition_variable m_stateChanged;
};
