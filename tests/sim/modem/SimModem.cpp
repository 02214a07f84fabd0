/*
 * Plays a modem on a pseudo-terminal line: bytes from the PC are gathered into AT command lines
 * until a dial connects, and from then on go straight to the peer made for that call. While the
 * line runs, a call ends through EndCall, reached from a PC close, from DropCarrier, or from
 * OnIdle when the peer asked for the drop. The line's lock guards the peer and the command state.
 * m_stateMutex guards what the accessors report, such as the mode and the call count, and is
 * released before the line or the peer is called.
 */
#include "SimModem.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* ResultText(SimModem::Answer answer) {
    switch (answer) {
    case SimModem::Answer::Connect: return "\r\nCONNECT 33600\r\n";
    case SimModem::Answer::Busy: return "\r\nBUSY\r\n";
    case SimModem::Answer::NoCarrier: return "\r\nNO CARRIER\r\n";
    case SimModem::Answer::NoAnswer: return "\r\nNO ANSWER\r\n";
    case SimModem::Answer::Error: return "\r\nERROR\r\n";
    case SimModem::Answer::Silent: break;
    }
    return "";
}
}  // namespace

SimModem::SimModem(SimPeerFactory peers) : m_peers(std::move(peers)) {}

SimModem::~SimModem() {
    // The line's thread calls this class's overrides, so it must have ended before the members go.
    StopLine();
    m_peer.reset();
}

void SimModem::SetAnswer(Answer answer) {
    std::lock_guard lock(Lock());
    m_answer = answer;
}

void SimModem::Changed() {
    { std::lock_guard lock(m_stateMutex); }
    m_stateChanged.notify_all();
}

bool SimModem::InDataMode() const {
    std::lock_guard lock(m_stateMutex);
    return m_dataMode;
}

bool SimModem::WaitForDataMode(bool connected, int timeoutMs) const {
    std::unique_lock lock(m_stateMutex);
    return m_stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return m_dataMode == connected; });
}

std::vector<std::string> SimModem::Commands() const {
    std::lock_guard lock(m_stateMutex);
    return m_commands;
}

std::string SimModem::LastNumber() const {
    std::lock_guard lock(m_stateMutex);
    return m_lastNumber;
}

int SimModem::Calls() const {
    std::lock_guard lock(m_stateMutex);
    return m_calls;
}

void SimModem::OnReceive(const BYTE* bytes, int count) {
    bool data;
    {
        // Copied out and released before the peer runs: a peer that writes from inside Receive
        // reaches InDataMode, which takes this non-recursive mutex again.
        std::lock_guard lock(m_stateMutex);
        data = m_dataMode;
    }
    if (data) {
        if (m_peer) m_peer->Receive(bytes, count);
        return;
    }
    CommandBytes(bytes, count);
}

void SimModem::CommandBytes(const BYTE* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        const char c = char(bytes[i]);
        if (m_dialing) {  // any key ends a dial that goes unanswered
            m_dialing = false;
            WriteLine("\r\nNO CARRIER\r\n");
            continue;
        }
        if (m_echo) WriteLine(&bytes[i], 1);
        if (c == '\r') {
            std::string line;
            line.swap(m_line);
            RunCommand(line);
            if (InDataMode()) {  // what follows CONNECT is data
                if (m_peer && i + 1 < count) m_peer->Receive(bytes + i + 1, count - i - 1);
                return;
            }
        } else if (c != '\n' && m_line.size() < 256) {
            m_line += c;
        }
    }
}

void SimModem::RunCommand(const std::string& line) {
    {
        std::lock_guard lock(m_stateMutex);
        m_commands.push_back(line);
    }
    const std::string u = Upper(line);
    if (u.rfind("AT", 0) != 0) return;  // not a command: a modem says nothing
    const std::string body = u.substr(2);
    const size_t dial = body.find('D');
    if (dial != std::string::npos) {
        // Cut from the line as typed, whose positions match the upper-case copy: "atdt555" has its
        // D at body index 0, so substr(3) gives "t555".
        Dial(line.substr(2 + dial + 1));
        return;
    }
    for (size_t i = 0; i + 1 < body.size(); ++i)
        if (body[i] == 'E' && (body[i + 1] == '0' || body[i + 1] == '1')) m_echo = body[i + 1] == '1';
    WriteLine("\r\nOK\r\n");
}

void SimModem::Dial(const std::string& number) {
    {
        std::lock_guard lock(m_stateMutex);
        m_lastNumber = number;
        ++m_calls;
    }
    if (m_answer == Answer::Silent) {
        m_dialing = true;
        return;
    }
    WriteLine(ResultText(m_answer));
    if (m_answer != Answer::Connect) return;
    // Comes after the CONNECT text and before data mode, so whatever a peer writes while it is
    // being made is dropped by the transport.
    m_peer = m_peers ? m_peers(m_transport) : nullptr;
    {
        std::lock_guard lock(m_stateMutex);
        m_dataMode = true;
    }
    Changed();
}

void SimModem::EndCall(bool tellPc) {
    std::lock_guard lock(Lock());
    bool wasConnected;
    {
        std::lock_guard state(m_stateMutex);
        wasConnected = m_dataMode;
        // Cleared before the peer is destroyed, so its last writes are dropped. A second end of
        // the same call finds it false and sends no other NO CARRIER.
        m_dataMode = false;
    }
    m_peer.reset();
    m_dialing = false;
    m_line.clear();
    if (wasConnected && tellPc) {
        WriteLine("\r\nNO CARRIER\r\n");
        HangUpLine();
    }
    if (wasConnected) Changed();
}

void SimModem::DropCarrier() {
    std::lock_guard lock(Lock());
    // The lock stays held from here through EndCall, so the line's thread cannot step in between.
    if (InDataMode()) TakeWhatArrived();
    EndCall(true);
}

void SimModem::OnPcClosed() { EndCall(false); }

void SimModem::OnIdle() {
    if (m_dropRequested.exchange(false)) EndCall(true);
}

void SimModem::DataTransport::Write(const BYTE* bytes, int count) {
    if (modem.InDataMode()) modem.WriteLine(bytes, count);
}

// The peer may drop from inside its own Receive; the call ends once that returns.
void SimModem::DataTransport::Drop() {
    // Set before the wake, so the round the wake starts finds the request in OnIdle.
    modem.m_dropRequested = true;
    modem.Wake();
}
