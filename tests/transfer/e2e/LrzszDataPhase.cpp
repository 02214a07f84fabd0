#include "LrzszDataPhase.h"

#include <sys/socket.h>

#include <algorithm>
#include <string>
#include <unistd.h>

#include "core/SimSession.h"

namespace {
constexpr BYTE UPGRADE = 0x11;
constexpr BYTE DOWNLOAD = 0x13;
constexpr const char* LOG = "lrzsz.log";
constexpr const char* SENT = "DB.BIN";
}  // namespace

LrzszDataPhase::LrzszDataPhase(const SimTransferBlock& block, SimTransferStore& store)
    : m_block(block), m_store(store), m_faults(store.Faults()) {}

LrzszDataPhase::~LrzszDataPhase() {
    // A phase cut short (a dropped line) ends the child and its reader.
    if (m_line.ours >= 0) ::shutdown(m_line.ours, SHUT_RDWR);
    m_child.Wait(0);
    if (m_reader.joinable()) m_reader.join();
}

SimTransferDataPhaseFactory LrzszDataPhase::Factory() {
    return [](const SimTransferBlock& block, SimTransferStore& store) {
        return std::make_unique<LrzszDataPhase>(block, store);
    };
}

void LrzszDataPhase::Start(SimSession& session) {
    if (!zmtest::OpenLine(zmtest::LineKind::SocketPair, m_line)) {
        m_done = true;
        return;
    }
    std::vector<std::string> argv;
    if (m_block.service == DOWNLOAD) {
        zmtest::WriteFile(m_dir.Path() / SENT, m_store.ReadDatabase(m_block.address, m_block.size));
        argv = {"sz", "-e", "-b", SENT};
    } else {
        argv = {"rz", "-b", "-y"};
    }
    if (!m_child.Start(argv, m_line.theirs, m_dir.Path(), m_dir.Path() / LOG)) {
        m_done = true;
        return;
    }
    m_line.CloseTheirs();
    m_reader = std::thread([this, &session] { Pump(session); });
}

int LrzszDataPhase::Receive(SimSession&, const BYTE* bytes, int count) {
    if (m_finished) {
        // Once the child has said ZFIN, a control frame from the tool ends the phase: the
        // child is let go, its result stored, and the frame handed back.
        const BYTE* stx = std::find(bytes, bytes + count, BYTE(0x02));
        if (stx != bytes + count) {
            const int before = int(stx - bytes);
            if (before > 0) ::send(m_line.ours, bytes, size_t(before), MSG_NOSIGNAL);
            ::shutdown(m_line.ours, SHUT_WR);
            Finish();
            return before;
        }
    }
    int sent = 0;
    while (sent < count && !m_done) {
        const ssize_t n = ::send(m_line.ours, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += int(n);
    }
    if (m_block.service != DOWNLOAD) Moved(sent);
    return count;
}

// The child's output goes to the tool until the child has ended its side.
void LrzszDataPhase::Pump(SimSession& session) {
    static const std::string FIN = "\x18" "B08";
    std::string seen;
    BYTE piece[8192];
    for (;;) {
        const ssize_t n = ::recv(m_line.ours, piece, sizeof piece, 0);
        if (n <= 0) break;
        // The child's ZFIN header: its end of the exchange.
        seen.append(reinterpret_cast<const char*>(piece), size_t(n));
        if (seen.find(FIN) != std::string::npos) m_finished = true;
        if (seen.size() > FIN.size()) seen.erase(0, seen.size() - FIN.size());
        session.Write(piece, int(n));
        if (m_block.service == DOWNLOAD) Moved(int(n));
    }
    Finish();
}

// lrzsz's frames are not read here: the bytes going the data's way stand for the data
// (a few per cent more, for the headers and escapes), counted once they have passed.
void LrzszDataPhase::Moved(int count) {
    const long long before = m_moved;
    m_moved += count;
    m_faults.HoldIfDue(before, m_moved);
}

// Once, whoever comes first: the child's end, and what it received stored.
void LrzszDataPhase::Finish() {
    std::call_once(m_finish, [this] {
        m_child.Wait(120000);  // the child's end, once its line is done; the limit only guards against a hang
        Deliver();
        m_done = true;
    });
}

// What rz received becomes the system's database or image.
void LrzszDataPhase::Deliver() {
    if (m_block.service == DOWNLOAD) return;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        if (!entry.is_regular_file() || entry.path().filename() == LOG) continue;
        const std::vector<BYTE> bytes = zmtest::ReadFile(entry.path());
        if (m_block.service == UPGRADE) m_store.ReceiveImage(bytes.data(), int(bytes.size()));
        else if (bytes.size() == m_block.size) m_store.WriteDatabase(m_block.address, bytes);
    }
}
