/*
 * Carries bytes over a serial port with the help of two worker threads. Write copies a block into
 * a ring and signals the writer thread, which sends it in contiguous runs; the reader thread waits
 * on the port and hands what arrives to the manager. Open prepares the port, the ring and the
 * events before it starts the threads, and Close joins them before it closes the port. The ring
 * and its positions are shared under m_ringLock, while the open and stop flags and the pacing are
 * atomics.
 */
#include "SerialLink.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "core/WinApp.h"
#include "link/ComSettings.h"
#include "link/LinkManager.h"

namespace {
// The initialiser is there for its side effect: it registers the maker of the COM link during
// static initialisation.
const bool registered = RegisterLinkKind(kLinkCom, [](CLinkManager& owner, CWinApp* app) -> std::unique_ptr<CLink> {
    return std::make_unique<CSerialLink>(app, &owner, CSerialLink::kComLinkName);
});
}  // namespace

CSerialLink::CSerialLink(CWinApp* app, CLinkManager* owner, CString name)
    : m_pApp(app), m_pOwner(owner), m_name(std::move(name)) {}

CSerialLink::~CSerialLink() { Close(); }

// Counts ten line bits a byte (start, eight data, stop), so 9600 baud gives 960. Parity or a
// second stop bit is not counted.
unsigned CSerialLink::GetBytesPerSecond() { return unsigned(CComSettings(m_pApp, m_name).GetBaudRate() / 10); }

void CSerialLink::SetPacing(int pauseMs, unsigned maxWrite) {
    m_pauseMs = pauseMs;
    m_maxWrite = maxWrite;
}

int CSerialLink::Open(int adoptedHandle) {
    if (!m_pOwner || m_open) {
        if (adoptedHandle >= 0) ::close(adoptedHandle);
        return 0;
    }
    if (adoptedHandle >= 0) {
        if (!m_port.Adopt(adoptedHandle)) {
            ::close(adoptedHandle);
            return 0;
        }
        m_adopted = 1;
    } else if (!m_port.Open(CComSettings(m_pApp, m_name).GetPort())) {
        return 0;
    }
    // Bytes left in the queues from earlier use would otherwise be sent or parsed as part of this
    // session.
    m_port.Purge(true, true);
    // Reads never wait for more than is queued; a stalled write gives up after a second.
    m_port.SetTimeouts({platform::kSerialNoWait, 0, 1000, 0, 1000});

    if (ApplyComSettings()) {
        {
            CSingleLock lock(m_ringLock);
            m_ring.assign(kRingSize, 0);
            m_readPos = m_writePos = 0;
        }
        // An earlier StopThreads leaves the stop flag set, and threads started in that state would
        // leave their loops at once.
        m_stop = false;
        m_writeEvent.ResetEvent();
        m_stopEvent.ResetEvent();
        // Both threads or neither: a link with a writer and no reader would take
        // frames and never hear an answer.
        if (m_writer.Start([this] { WriterThread(); })) {
            if (m_reader.Start([this] { ReaderThread(); })) {
                m_port.SetDtr(true);
                // Write accepts bytes only from here on, when both threads run.
                m_open = 1;
            } else {
                StopThreads();
            }
        }
    }
    if (!m_open) {
        m_port.Close();
        m_adopted = 0;
        CSingleLock lock(m_ringLock);
        m_ring.clear();
    }
    return m_open;
}

void CSerialLink::StopThreads() {
    // The flag goes up before the wake-ups, because a thread that woke and found it clear would
    // sleep again and block the join. The writer sleeps on m_writeEvent, the reader on the port
    // or, after a lost line, on m_stopEvent; all three waits are ended.
    m_stop = true;
    m_writeEvent.SetEvent();
    m_stopEvent.SetEvent();
    m_port.CancelWaits();
    // Joining answers what the threads send this thread meanwhile (trace lines), so a
    // reader that is delivering never holds the close up.
    m_reader.Join();
    m_writer.Join();
}

void CSerialLink::Close() {
    m_open = 0;
    StopThreads();
    if (m_port.IsOpen()) {
        // Lifts the cancellation that StopThreads put on the port, before the last calls to it.
        m_port.ResumeWaits();
        m_port.SetDtr(false);
        m_port.Purge(true, true);
        m_port.Close();
    }
    m_adopted = 0;
    CSingleLock lock(m_ringLock);
    m_ring.clear();
}

int CSerialLink::Write(const BYTE* bytes, int count) {
    if (!m_open || count < 0 || (count > 0 && !bytes)) return 0;
    CSingleLock lock(m_ringLock);
    if (m_ring.empty()) return 0;
    // One byte of the ring stays unused, so that equal positions mean empty; at most 4095 bytes
    // fit. With the read position at 10 and the write position at 4090, 15 bytes are free. A block
    // of 15 then puts 6 at the end and 9 at the start, and the write position becomes 9. A block
    // that does not fit is refused whole, so no partial frame is queued.
    const int free = (m_readPos - m_writePos - 1 + kRingSize) % kRingSize;
    if (count > free) return 0;
    int pos = m_writePos;
    const int first = std::min(count, kRingSize - pos);
    std::memcpy(m_ring.data() + pos, bytes, size_t(first));
    std::memcpy(m_ring.data(), bytes + first, size_t(count - first));
    m_writePos = (pos + count) % kRingSize;
    m_writeEvent.SetEvent();
    return 1;
}

void CSerialLink::WriterThread() {
    std::vector<BYTE> run;
    while (!m_stop) {
        m_writeEvent.Lock();
        // Drain until empty: a signal that came while draining is not lost.
        while (!m_stop) {
            int readPos, writePos;
            {
                CSingleLock lock(m_ringLock);
                readPos = m_readPos;
                writePos = m_writePos;
                if (readPos == writePos || m_ring.empty()) break;
                // A run stops at the end of the ring, so a wrapped block takes two writes: from
                // 4090 to 9, first 6 bytes, then 9. The run is copied so that the pause and the
                // port write happen without the lock and do not hold Write up.
                const int end = writePos > readPos ? writePos : kRingSize;
                run.assign(m_ring.begin() + readPos, m_ring.begin() + end);
            }
            if (const int pause = m_pauseMs.load()) {
                Sleep(DWORD(pause));
                const unsigned most = m_maxWrite.load();
                // The rest stays in the ring for the next round: 300 bytes with a limit of 128 go
                // out as 128, 128 and 44, with a pause before each.
                if (most && run.size() > most) run.resize(most);
            }
            // A failed write drops the run, as the line would have.
            m_port.Write(run.data(), int(run.size()));
            CSingleLock lock(m_ringLock);
            // Moved only after the write, so Write cannot overwrite bytes still being sent.
            m_readPos = (readPos + int(run.size())) % kRingSize;
        }
    }
}

void CSerialLink::ReaderThread() {
    BYTE buffer[kReadChunk];
    while (!m_stop) {
        const platform::SerialWait w = m_port.WaitForBytes(-1);
        // Goes back to the loop condition, which ends the thread if the stop flag is set.
        if (w == platform::SerialWait::Cancelled) continue;
        if (w == platform::SerialWait::HungUp || w == platform::SerialWait::Failed) {
            // The line is gone (carrier lost, device removed): tell the manager and
            // wait for the close without spinning on a dead line.
            if (m_pOwner) m_pOwner->OnLineLost(this);
            m_stopEvent.Lock();  // a dead line answers every wait at once
            break;
        }
        for (;;) {
            // Asks for no more than is queued, in chunks: 150 bytes arrive as 64, 64 and 22.
            // OnReceive runs on this thread.
            const int queued = m_port.BytesQueued();
            if (queued <= 0) break;
            const int n = m_port.Read(buffer, std::min(queued, kReadChunk));
            if (n <= 0) break;
            if (m_pOwner) m_pOwner->OnReceive(this, buffer, n);
        }
    }
}

int CSerialLink::ApplyComSettings() {
    CComSettings settings(m_pApp, m_name);
    platform::SerialState state;
    // The port's current state is the starting point, so what is not set below keeps its value; on
    // an adopted line that includes the speed and the hardware handshake.
    if (!m_port.GetState(state)) return 0;
    if (!m_adopted) state.baudRate = settings.GetBaudRate();
    state.byteSize = 8;
    state.parity = platform::SerialParity(settings.GetParity());
    state.stopBits = platform::SerialStopBits(settings.GetStopBits());
    state.outXonXoff = state.inXonXoff = settings.GetXonXoff() != 0;
    if (!m_adopted) {
        state.dtrDsrFlow = settings.GetDtrDsr() != 0;
        state.rtsCtsFlow = settings.GetRtsCts() != 0;
        state.xonChar = 0x11;
        state.xoffChar = 0x13;
        state.parityCheck = true;
    }
    const int ok = m_port.SetState(state) ? 1 : 0;
    // The speed may have changed, so the manager's timing is worked out again; an adopted line
    // kept its own.
    if (ok && !m_adopted && m_pOwner) m_pOwner->ComputeTiming();
    return ok;
}

int CSerialLink::Setting() {
    // A closed link needs nothing more, since Open reads the settings anew.
    if (RunLinkSettingsDialog(kLinkCom, m_pApp, *this) != IDOK || !m_open) return 1;
    return ApplyComSettings();
}
