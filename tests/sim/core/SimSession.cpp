/*
 * Feeds one connection's bytes first to a line-based console and, once a known word is entered, to
 * the stream that word's factory makes. Receive and Enter share the recursive session lock, while
 * output has a lock of its own. Between BeginJoinedWrite and EndJoinedWrite output gathers in
 * m_joined and leaves as one transport write.
 */
#include "SimSession.h"

#include <cstring>

namespace {
constexpr size_t kMaxConsoleLine = 80;
}

SimSession::SimSession(SimSystem& system, SimTransport& transport) : m_system(system), m_transport(transport) {}

SimSession::~SimSession() = default;

void SimSession::Enter(std::unique_ptr<SimStream> stream) {
    // ConsoleByte gets here with Receive already holding this lock, so the mutex has to be
    // recursive.
    std::lock_guard lock(m_mutex);
    m_stream = std::move(stream);
    m_line.clear();
    if (m_stream) m_stream->Start(*this);
}

bool SimSession::AtConsole() const { return m_stream == nullptr; }

void SimSession::Receive(const BYTE* bytes, int count) {
    std::lock_guard lock(m_mutex);
    int i = 0;
    while (i < count && !m_stream) ConsoleByte(bytes[i++]);
    // Bytes behind the carriage return in the same read belong to the new stream: with "tovrek\r"
    // and three more bytes, i is 7 and the stream gets 3.
    if (i < count && m_stream) m_stream->Receive(*this, bytes + i, count - i);
}

void SimSession::ConsoleByte(BYTE b) {
    if (b == '\r') {
        std::string word;
        // The swap also empties m_line, so an unknown word leaves nothing behind for the next
        // line.
        word.swap(m_line);
        if (auto factory = m_system.FindConsoleWord(word)) {
            Enter(factory(m_system));
            return;
        }
        Write(reinterpret_cast<const BYTE*>(kPrompt), int(std::strlen(kPrompt)));
        return;
    }
    if (b == '\n') return;
    // Bytes past the 80th are dropped, but the line still ends at its carriage return.
    if (m_line.size() < kMaxConsoleLine) m_line += char(b);
}

void SimSession::Write(const std::vector<BYTE>& bytes) { Write(bytes.data(), int(bytes.size())); }

// Writes take their own lock, not the session's: a data phase's thread writes while the
// session's thread, in Receive under the session's lock, may be waiting for that thread.
void SimSession::Write(const BYTE* bytes, int count) {
    std::lock_guard lock(m_writeMutex);
    if (count <= 0) return;
    if (m_joining) m_joined.insert(m_joined.end(), bytes, bytes + count);
    else m_transport.Write(bytes, count);
}

void SimSession::BeginJoinedWrite() {
    std::lock_guard lock(m_writeMutex);
    m_joining = true;
}

void SimSession::EndJoinedWrite() {
    std::lock_guard lock(m_writeMutex);
    m_joining = false;
    if (!m_joined.empty()) m_transport.Write(m_joined.data(), int(m_joined.size()));
    m_joined.clear();
}

void SimSession::Drop() {
    std::lock_guard lock(m_writeMutex);
    // What was written before the line dropped got out.
    if (!m_joined.empty()) m_transport.Write(m_joined.data(), int(m_joined.size()));
    // Clearing here keeps a later EndJoinedWrite from sending these bytes twice.
    m_joined.clear();
    m_joining = false;
    m_transport.Drop();
}
