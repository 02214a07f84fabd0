#pragma once
// One connection to the simulated system, fed by any transport as a byte stream.
// It starts at the console: every carriage return gets the prompt, and a known
// console word followed by a carriage return hands the rest of the stream to that
// word's protocol (link frames for "tovrek").
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/SimStream.h"
#include "core/SimSystem.h"
#include "core/SimTransport.h"

class SimSession {
public:
    static constexpr const char* kPrompt = "\r\nPASSWORD: ";

    SimSession(SimSystem& system, SimTransport& transport);
    ~SimSession();

    // Starts the session in a stream without the console (a port that serves one
    // protocol only, as the transfer service's TCP port does).
    void Enter(std::unique_ptr<SimStream> stream);

    // Bytes that arrived from the peer.
    void Receive(const BYTE* bytes, int count);

    // Writes to the peer. Safe from any thread, also while the session's own thread is in
    // Receive (and waiting for the writing thread).
    void Write(const std::vector<BYTE>& bytes);
    void Write(const BYTE* bytes, int count);
    // Writes between these two go out as one write at the end, as a system that sends
    // an answer and what follows it back to back, so that a peer reads them together.
    void BeginJoinedWrite();
    void EndJoinedWrite();
    void Drop();

    SimSystem& System() { return m_system; }
    bool AtConsole() const;
    SimStream* Stream() { return m_stream.get(); }
    // Runs fn on the session's stream under the session's lock (tests inject frames so).
    template <typename Fn>
    void WithStream(Fn fn) {
        std::lock_guard lock(m_mutex);
        fn(m_stream.get());
    }

private:
    void ConsoleByte(BYTE b);

    SimSystem& m_system;
    SimTransport& m_transport;
    std::recursive_mutex m_mutex;
    // Keeps each write whole; held only while the transport writes.
    std::mutex m_writeMutex;
    bool m_joining = false;
    std::vector<BYTE> m_joined;
    std::string m_line;
    std::unique_ptr<SimStream> m_stream;
};
