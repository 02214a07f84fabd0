#include "ZmodemSendSession.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "Zmodem.h"
#include "ZmodemTransfer.h"
#include "common/control/ControlLog.h"

namespace {
bool IsAbort(int h) { return h == ZABORT || h == GOTCAN; }
bool IsEarlierAnswer(int h) { return h == ZRINIT || h == ZACK || h == ZRPOS || h == ZSKIP; }
// Bounds the headers read past while waiting for the peer's ZFIN.
constexpr int kStaleAnswersAfterZfin = 4;

// A value kept within a..b: a when at or below a, then b when at or above b.
int Keep(int v, int a, int b) {
    if (v <= a) v = a;
    if (v >= b) v = b;
    return v;
}
}  // namespace

CZmodemSendSession::CZmodemSendSession(CZmodemTransfer& transfer)
    : m_t(transfer), m_zs(transfer.State()), m_paced(transfer.Tuning().sender == ZmodemTuning::Sender::Pellan) {}

// Mertok ends an aborted or failing send with -13; Pellan knows only -4 for it.
int CZmodemSendSession::AbortCode() const { return m_paced ? ZMODEM_FAILED : ZMODEM_SEND_ABORTED; }

// Mertok's text, or Pellan's where it differs.
const char* CZmodemSendSession::Text(const char* mertok, const char* pellan) const { return m_paced ? pellan : mertok; }

void CZmodemSendSession::SetState(int state) {
    m_state = state;
    m_t.SetStateNumber(state);
}

bool CZmodemSendSession::CountError() {
    ++m_zs.errorCount;
    ++m_zs.totalErrors;
    m_t.ShowRetries(m_zs.errorCount, m_zs.totalErrors);
    return m_zs.errorCount > 10;
}

void CZmodemSendSession::End(int result, bool cancel) {
    m_state = kEnded;
    m_t.SetResult(result);
    if (cancel) m_t.Cancel();
}

bool CZmodemSendSession::EndIfLinkLost() {
    if (!m_t.IsLinkLost()) return false;
    m_t.LogLine("  Disconnected");
    End(ZMODEM_LINK_LOST, false);
    return true;
}

// The operator's cancel: the worker sends the cancel sequence and ends, result unchanged.
bool CZmodemSendSession::EndIfStopped() {
    if (!m_t.StopRequested()) return false;
    m_state = kEnded;
    m_t.Cancel();
    return true;
}

// The tail of the opening waits when the header is not the awaited one: the peer's abort
// ends the session; a time-out looks at the link (Pellan looks after any other header);
// anything else is logged with its frame type. True when the session ended.
bool CZmodemSendSession::WrongAnswer(int h, const char* badFormat) {
    if (IsAbort(h)) {
        End(AbortCode(), true);
        return true;
    }
    if (h == ZM_TIMEOUT && !m_paced) return EndIfLinkLost();
    m_t.LogLine(CString::Formatted(badFormat, h, m_header[0], m_header[1], m_header[2], m_header[3]));
    return m_paced && EndIfLinkLost();
}

// Sending goes on from position; the error it costs is counted, and more than ten end the
// session. False when it ended.
bool CZmodemSendSession::RetryAt(std::int32_t position, const char* format) {
    m_zs.sendPosition = position;
    Seek(m_zs.sendPosition);
    m_t.LogLine(CString::Formatted(format, long(m_zs.sendPosition)));
    if (!CountError()) return true;
    End(AbortCode(), false);
    return false;
}

void CZmodemSendSession::Seek(std::int32_t position) {
    if (std::FILE* file = m_t.DataFile()) std::fseek(file, long(m_t.BlockOffset()) + long(position), SEEK_SET);
}

void CZmodemSendSession::TracePacing() {
    m_t.Trace(CString::Formatted("nPacketDelay = %d msec, nCountOfSendingZCRCQ = %d", m_delay, m_interval));
}

void CZmodemSendSession::Run() {
    if (m_paced) ControlLog("START OF ZMODEM SENDING");
    RunSession();
    if (m_paced) ControlLog("WaitCount in readline() is %d", m_t.MaxReadWaits());
}

void CZmodemSendSession::RunSession() {
    switch (m_t.Transport() >> 8) {
    case TRANSPORT_LAN >> 8: m_t.ShowProtocol(Text("DB Uploading through LAN", "Sending through LAN")); break;
    case TRANSPORT_MODEM >> 8: m_t.ShowProtocol(Text("DB Uploading through MODEM", "Sending through MODEM")); break;
    default: m_t.ShowProtocol(Text("DB Uploading through SERIAL Port", "Sending through SERIAL Port")); break;
    }
    const ZmodemTuning& tuning = m_t.Tuning();
    m_delay = tuning.packetDelay;
    m_interval = std::max(1, tuning.zcrcqInterval);
    if (tuning.traced) TracePacing();

    m_zs.Clear();
    m_zs.wantsCrc32 = 1;
    m_zs.subPacketLength = std::max(1, tuning.subPacketLength);
    m_zs.variableHeaders = 0;
    m_zs.nulCount = 10;
    m_zs.filesRemaining = 1;
    m_zs.fileName = m_t.SendPath().str();
    m_t.SetResult(ZMODEM_FAILED);
    m_data.resize(std::size_t(m_zs.subPacketLength));

    // A file that cannot be read ends here, before the far end is told of a transfer.
    if (!m_t.DataFile() && !m_t.OpenDataFile(m_zs.fileName.c_str(), false)) {
        m_t.LogLine("  Cannot open the file to send...");
        End(ZMODEM_FAILED, false);
        return;
    }
    m_regionSize = m_t.BlockSize();
    if (m_regionSize < 0) {
        struct stat st {};
        m_regionSize = ::fstat(fileno(m_t.DataFile()), &st) == 0 ? std::int32_t(st.st_size) : 0;
    }
    m_zs.length = m_zs.expectedSize = m_zs.bytesRemaining = m_regionSize;
    m_zs.modificationTime = 0;

    m_t.LogLine("  Initialize ZMODEM transmission...");
    m_t.ShowFileName(m_t.SendPath());
    m_t.ShowFileSize(m_zs.length);
    m_t.SetBarRange(m_zs.length);
    m_t.SendZrqinit();
    ++m_zrqinitsSent;
    m_t.LogLine("  Sending ZRQINIT...");
    SetState(kWaitZrinit);

    while (m_state != kEnded) {
        if (EndIfStopped()) break;
        switch (m_state) {
        case kWaitZrinit: StepZrinit(); break;
        case kWaitZsinitAck: StepZsinitAck(); break;
        case kWaitZrpos: StepZrpos(); break;
        case kSending: SendingLoop(); break;
        case kAllSent: FinalPhase(); break;
        default: End(ZMODEM_FAILED, false); break;
        }
    }
}

void CZmodemSendSession::StepZrinit() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (h == ZRINIT) {
        ++m_zrinitsSeen;
        m_zs.receiverFlags = m_header[ZF0];
        m_zs.variableHeaders = m_header[ZF1] & CANVHDR;
        m_zs.agreedCrc = (m_zs.wantsCrc32 && (m_zs.receiverFlags & CANFC32)) ? 1 : 0;
        m_zs.escapeAllControls |= m_zs.receiverFlags & TESCCTL;
        m_t.LogLine("  Sending ZSINIT...");
        m_t.ClearRxBuffer();
        m_t.SendZsinit();
        ++m_zsinitsSent;
        SetState(kWaitZsinitAck);
        m_zs.errorCount = 0;
        m_t.ShowRetries(m_zs.errorCount, m_zs.totalErrors);
        return;
    }
    if (IsAbort(h)) {
        End(AbortCode(), true);
        return;
    }
    if (h == ZM_TIMEOUT) {
        m_t.LogLine(CString::Formatted("  ZRINIT Timeout[%d]:", m_zs.errorCount));
        if (EndIfLinkLost()) return;
    } else {
        m_t.LogLine("  Bad ZRINIT...");
        m_t.LogLine(CString::Formatted("  Frame Type %d : %02x %02x %02x %02x...", h, m_header[0], m_header[1],
                                       m_header[2], m_header[3]));
    }
    if (CountError()) {
        End(ZMODEM_FAILED, false);
        return;
    }
    m_t.SendZrqinit();
    ++m_zrqinitsSent;
    m_t.LogLine("  Resending ZRQINIT...");
}

void CZmodemSendSession::StepZsinitAck() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (SkipStale(h)) return;
    if (h == ZACK) {
        ++m_zacksSeen;
        m_t.LogLine("  Receved ZACK...");
        m_t.SendFileInfo(m_t.SendPath());
        m_t.LogLine("  Send ZFILE...");
        SetState(kWaitZrpos);
        m_zs.errorCount = 0;
        m_t.ShowRetries(m_zs.errorCount, m_zs.totalErrors);
        return;
    }
    if (WrongAnswer(h, "  Bad ZACK -- Frame Type %d : %02x %02x %02x %02x...")) return;
    if (CountError()) {
        End(AbortCode(), false);
        return;
    }
    m_t.ClearRxBuffer();
    m_t.PurgeTx();
    if (m_paced) m_t.Trace("TxBuffer is cleared.");
    m_t.LogLine("  Sending ZSINIT...");
    m_t.SendZsinit();
    ++m_zsinitsSent;
}

void CZmodemSendSession::StepZrpos() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (SkipStale(h)) return;
    if (h == ZRPOS) {
        StartData(CZmodemEngine::HeaderToPosition(m_header));
        return;
    }
    if (WrongAnswer(h, "  Bad ZRPOS -- Frame Type %d : %02x %02x %02x %02x...")) return;
    // No retry limit here: the operator's cancel or a lost link ends the wait.
    m_t.SendFileInfo(m_t.SendPath());
    m_t.LogLine("  Send ZFILE...");
}

// A ZRINIT beyond the ones our ZRQINITs asked for (and the one a receiver sends
// unasked), or a ZACK for a ZSINIT already acknowledged, answers an earlier step: it is
// skipped instead of being taken as a wrong answer to what went out last, which would send
// that again and set the peer answering twice from then on.
bool CZmodemSendSession::SkipStale(int h) {
    bool stale = false;
    if (h == ZRINIT) stale = ++m_zrinitsSeen <= m_zrqinitsSent + 1;
    if (h == ZACK && m_state == kWaitZrpos) stale = ++m_zacksSeen <= m_zsinitsSent;
    if (stale) m_t.Trace(CString::Formatted("  Repeated answer skipped (Frame Type %d)...", h));
    return stale;
}

void CZmodemSendSession::StartData(std::int32_t position) {
    m_zs.sendPosition = std::clamp(position, 0, m_regionSize);
    m_t.MarkStartTime();
    // What came before the data is dropped before it goes: a region that ends in this
    // first sub-packet has its ZEOF out, and the peer's answer to it must stay.
    m_t.ClearRxBuffer();
    m_t.SendZdata(m_zs.sendPosition);
    Seek(m_zs.sendPosition);
    if (m_paced) m_t.Trace("SendDataSubPacket(1st packet) is called.");
    int r = SendDataSubPacket(1, ZCRCG);
    if (r == kReadFailed) return;
    SetState(r == kRegionEnded ? kAllSent : kSending);
    if (r != kRegionEnded) m_t.ClearRxBuffer();
    m_sinceChange = 0;
}

void CZmodemSendSession::SpeedUp() {
    switch (m_t.Tuning().adaptation) {
    case ZmodemTuning::Adaptation::Lan:
        m_delay = Keep(m_delay - 5, 1, 25);
        m_interval = Keep(m_interval + 10, 5, 150);
        break;
    case ZmodemTuning::Adaptation::Modem:
        m_delay = Keep(m_delay - 5, 5, 100);
        m_interval = Keep(m_interval + 1, 2, m_t.Tuning().modemMaximum);
        break;
    case ZmodemTuning::Adaptation::None:
        return;
    }
    m_sinceChange = 0;
    TracePacing();
}

void CZmodemSendSession::SlowDown() {
    switch (m_t.Tuning().adaptation) {
    case ZmodemTuning::Adaptation::Lan:
        m_delay = Keep(m_delay + 3, 1, 25);
        m_interval = Keep(m_interval - 5, 5, 150);
        break;
    case ZmodemTuning::Adaptation::Modem:
        m_delay = Keep(m_delay + 5, 5, 100);
        m_interval = Keep(m_interval / 2, 2, m_t.Tuning().modemMaximum);
        break;
    case ZmodemTuning::Adaptation::None:
        return;
    }
    m_sinceChange = 0;
    TracePacing();
}

void CZmodemSendSession::SendingLoop() {
    while (m_state == kSending) {
        if (EndIfStopped()) return;
        if (EndIfLinkLost()) return;
        ++m_sinceChange;
        const int frameEnd = (m_sinceChange % m_interval == 0) ? ZCRCQ : ZCRCG;
        if ((m_t.Transport() >> 8) == (TRANSPORT_LAN >> 8)) m_t.Link()->WaitSent(10000);
        if (m_t.Tracing()) m_t.Trace("SendDataSubPacket(NEXT) is called.");
        const int sent = SendDataSubPacket(1, frameEnd);
        if (sent == kReadFailed) return;
        if (sent == kRegionEnded) {
            SetState(kAllSent);
            return;
        }
        if (m_delay > 0) m_t.PacketPause(m_delay);
        if (frameEnd == ZCRCQ && !WaitForAck()) return;
        if (m_state != kSending) return;
        if (m_progressShown) m_t.ShowEstimatedTime();
        if (m_t.PeekLink(0) <= 0) {
            m_zs.errorCount = 0;
            continue;
        }
        int h = m_t.ReceiveHeader(m_header);
        if (EndIfStopped()) return;
        if (h == ZACK) {
            m_t.LogLine(Text("  ZACK received...", "  (Check RX) ZACK received..."));
            if (m_paced) m_t.Trace(CString::Formatted(" Time : %d", m_ackTime));
            m_t.ClearRxBuffer();
            SpeedUp();
        } else if (IsAbort(h)) {
            m_t.LogLine(Text("  ZABORT received...", "  (Check RX) ZABORT received..."));
            End(AbortCode(), false);
        } else if (h == ZRPOS) {
            if (!RetryAt(std::clamp(CZmodemEngine::HeaderToPosition(m_header), 0, m_regionSize),
                         Text("  Retry at = %ld...", "  (Check RX) Retry at = %ld...")))
                return;
            m_t.ClearRxBuffer();
            m_t.SendZdata(m_zs.sendPosition);
            SlowDown();
        } else {
            m_t.LogLine(CString::Formatted(Text("  Bad ZRPOS : Got Frame #%d...", "  (Check RX) Bad ZRPOS : Got Frame #%d..."), h));
        }
    }
}

// After a ZCRCQ sub-packet: false when the session ended or the region ended meanwhile.
bool CZmodemSendSession::WaitForAck() {
    int timeouts = 0;
    // The millisecond part of the time the ZCRCQ went, as the paced sender reports it.
    const std::int64_t sentMs = platform::GetClock().NowMs() % 1000;
    for (;;) {
        int h = m_t.ReceiveHeader(m_header);
        if (EndIfStopped()) return false;
        if (h == ZACK) {
            m_t.ClearRxBuffer();
            m_ackTime = int(sentMs - platform::GetClock().NowMs() % 1000);
            if (m_paced)
                m_t.Trace(CString::Formatted(" (CRCQ) ZACK Received - Time : %d", m_ackTime));
            else
                m_t.Trace(" ZACK Received :");
            if (timeouts == 0) SpeedUp();
            return true;
        }
        if (IsAbort(h)) {
            m_t.SendZabort();
            m_t.ClearRxBuffer();
            m_t.LogLine(Text("  ZABORT received...", "  (CRCQ) ZABORT received..."));
            End(AbortCode(), false);
            return false;
        }
        if (h == ZRPOS) {
            m_t.ClearRxBuffer();
            if (!RetryAt(std::clamp(CZmodemEngine::HeaderToPosition(m_header), 0, m_regionSize),
                         Text("  Retry at = %ld...", "  (CRCQ) ZRPOS Retry at = %ld...")))
                return false;
            m_t.SendZdata(m_zs.sendPosition);
            if (timeouts == 0) SlowDown();
            return true;
        }
        if (h == ZM_TIMEOUT) {
            if (EndIfLinkLost()) return false;
            ++timeouts;
            m_t.LogLine(CString::Formatted(Text(" Timeout occurred...%d", " (CRCQ) Timeout occurred...%d"), timeouts));
            if (timeouts > 10) {
                End(AbortCode(), false);
                return false;
            }
            if (timeouts == 1) SlowDown();
            if (!RetryAt(std::max(0, m_zs.sendPosition - m_zs.subPacketLength),
                         Text("  > Timeout Retry at = %ld...", "  > (CRCQ) Timeout Retry at = %ld...")))
                return false;
            if (m_paced) m_t.Trace(CString::Formatted("  (CRCQ) Zmodem Retry = %d", m_zs.errorCount));
            m_t.SendZdata(m_zs.sendPosition);
            m_t.Pause(10);
            const int resent = SendDataSubPacket(1, ZCRCQ);
            if (resent == kReadFailed) return false;
            if (resent == kRegionEnded) {
                // The resent sub-packet was the last: no ZACK follows a ZCRCE.
                SetState(kAllSent);
                return false;
            }
            continue;
        }
        m_t.ClearRxBuffer();
        m_t.LogLine(CString::Formatted("  Unexpected Header (%d)...", h));
    }
}

int CZmodemSendSession::SendDataSubPacket(int count, int frameEnd) {
    const int length = m_zs.subPacketLength;
    for (int i = 0; i < count; ++i) {
        std::FILE* file = m_t.DataFile();
        const bool tracing = m_t.Tracing();
        const long at = file && tracing && !m_paced ? std::ftell(file) : 0;
        const std::int32_t want = std::min<std::int32_t>(length, std::max(0, m_regionSize - m_zs.sendPosition));
        const std::size_t got = file ? std::fread(m_data.data(), 1, std::size_t(length), file) : 0;
        if (tracing && !m_paced) {
            CString line = CString::Formatted("> Curr[0x%08X] ", unsigned(at));
            for (std::size_t j = 0; j < got && j < 10; ++j) line.AppendFormat(" %02X", m_data[j]);
            m_t.Trace(line);
        }
        ++m_zs.subPacketNumber;

        // The file must hold the whole region: a read that falls short of it is a failure,
        // never an early end of the region.
        if (std::int32_t(got) < want) {
            m_t.LogLine("  Cannot read the file to send...");
            End(AbortCode(), true);
            return kReadFailed;
        }
        const std::int32_t began = m_zs.sendPosition;
        // Mertok ends at the region's size; Pellan's region is the whole file and ends with
        // the first sub-packet shorter than L, an empty one when the size is a multiple of L.
        const bool last = m_paced ? want < length : m_zs.sendPosition + length >= m_regionSize;
        if (!last) {
            m_zs.sendPosition += length;
            m_t.SetCurrentBytes(m_zs.sendPosition);
            m_zs.bytesTransferred += length;
            m_t.WriteSubPacket(m_data.data(), length, frameEnd);
            if (i + 1 < count) continue;
            m_progressShown = m_t.ProgressDue();
            if (!m_progressShown && !tracing) return 1;
            const CString line = CString::Formatted("  Send Sub Packet #%d (%s) : %d...", m_zs.subPacketNumber,
                                                    frameEnd == ZCRCQ ? "ZCRCQ" : "ZCRCG", began);
            if (!m_progressShown) {
                m_t.Trace(line);
                return 1;
            }
            m_t.LogLine(line);
            m_t.ShowSubPacketLength(length);
            m_t.ShowBytesTried(m_zs.bytesTransferred);
            m_t.ShowCps();
            m_t.ShowPosition(m_zs.sendPosition);
            return 1;
        }
        const std::int32_t n = want;
        m_zs.sendPosition += n;
        m_zs.bytesTransferred += n;
        m_t.SetCurrentBytes(m_zs.sendPosition);
        m_t.WriteSubPacket(m_data.data(), n, ZCRCE);
        BYTE header[4];
        CZmodemEngine::PositionToHeader(m_zs.sendPosition, header);
        m_t.SendBinaryHeader(4, ZEOF, header);
        m_t.LogLine(CString::Formatted("  Send Sub Packet #%d (Last)...", m_zs.subPacketNumber));
        m_t.LogLine("  Send ZEOF...");
        if (m_paced) {
            CString dump = CString::Formatted("Last sent %d bytes :", n);
            for (std::int32_t j = 0; j < n; ++j) {
                if (j % 16 == 0) dump += "\n";
                dump.AppendFormat(" %02x", m_data[size_t(j)]);
            }
            m_t.Trace(dump);
        }
        m_t.ShowSubPacketLength(n);
        m_t.ShowBytesTried(m_zs.bytesTransferred);
        m_t.ShowPosition(m_zs.sendPosition);
        return kRegionEnded;
    }
    return 1;
}

void CZmodemSendSession::FinalPhase() {
    while (m_state == kAllSent) {
        int h = m_t.ReceiveHeader(m_header);
        if (EndIfStopped()) return;
        if (h == ZRINIT || h == ZSKIP) {
            m_t.LogLine("  Received final ZRINIT...");
            m_t.LogLine("  Send ZFIN...");
            m_t.SendZfin();
            SetState(kZfinSent);
            // The "OO" must follow the peer's ZFIN: a late answer to an earlier step is
            // read past, or the peer takes the "OO" as noise and waits for it again.
            h = m_t.ReceiveHeader(m_header);
            for (int i = 0; i < kStaleAnswersAfterZfin && IsEarlierAnswer(h); ++i) {
                m_t.Trace(CString::Formatted("  Repeated answer skipped (Frame Type %d)...", h));
                h = m_t.ReceiveHeader(m_header);
            }
            m_t.LogLine(h == ZFIN ? "  Received ZFIN..." : "  Received Non ZFIN...");
            const BYTE overAndOut[2] = {'O', 'O'};
            m_t.WriteLink(overAndOut, 2);
            m_t.LogLine("  Send OO(over and out)...");
            m_t.ClearRxBuffer();
            m_t.LogLine("  End of Send ZMODEM Session...");
            End(ZMODEM_SUCCESS, false);
            return;
        }
        if (IsAbort(h)) {
            End(AbortCode(), true);
            return;
        }
        if (h == ZRPOS) {
            m_t.LogLine("  Rewind data packet...");
            StartData(CZmodemEngine::HeaderToPosition(m_header));
            return;
        }
        if (h == ZM_TIMEOUT && EndIfLinkLost()) return;
        // Anything else: wait again; no limit but the operator's cancel.
    }
}
