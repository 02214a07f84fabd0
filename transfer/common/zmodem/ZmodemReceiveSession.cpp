/*
 * Receives one file over ZMODEM as a state machine: Run calls the step for the current state, and
 * a step waits for one header, answers it and chooses the next state. The protocol state in m_zs
 * belongs to the transfer and is shared with its framing layer, which leaves the length of a
 * received sub-packet in dataCount. File bytes go from m_buffer to the data file, and
 * receivePosition, counted from the start of the block, then moves on; it is the offset named in
 * data ZACKs and in ZRPOS when the sender must go back. Failures pass through Missed, which limits
 * errors in a row, or through End, which fixes the result and stops the loop.
 */
#include "ZmodemReceiveSession.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "Zmodem.h"
#include "ZmodemTransfer.h"
#include "common/files/DownloadWrites.h"

namespace {
// Relies on the four GOTCRCx codes forming one unbroken range. Their low byte is the matching
// ZCRCx value, which is why callers switch on r & 0xFF.
bool IsFrameEnd(int r) { return r >= GOTCRCE && r <= GOTCRCW; }

const char* FrameEndName(int r) {
    switch (r & 0xFF) {
    case ZCRCE: return "ZCRCE";
    case ZCRCG: return "ZCRCG";
    case ZCRCQ: return "ZCRCQ";
    default: return "ZCRCW";
    }
}

// One number of the file information text, bounded by its end; false when no digit.
// A number beyond a long's range stops at its end, as the C library's readers do.
bool ParseNumber(const BYTE*& p, const BYTE* end, int base, long& value) {
    while (p < end && *p == ' ') ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const BYTE* first = p;
    // One more than LONG_MAX is the magnitude of LONG_MIN, so v needs that extra value to
    // represent the most negative number.
    constexpr unsigned long kMax = LONG_MAX;
    unsigned long v = 0;  // stays at most kMax + 1
    for (; p < end; ++p) {
        // In base 8 the digits 8 and 9 end the number: "178" gives 15 and leaves p on the 8.
        int d = (*p >= '0' && *p <= '9') ? *p - '0' : -1;
        if (d < 0 || d >= base) break;
        // The division test comes before the multiplication so that the product cannot wrap. Once
        // v reaches kMax + 1 it stays there, while the loop still consumes the remaining digits.
        v = v > (kMax + 1) / unsigned(base) ? kMax + 1 : std::min(v * unsigned(base) + unsigned(d), kMax + 1);
    }
    // Value is left untouched here, but p has already moved past blanks and a sign.
    if (p == first) return false;
    // A v above kMax can only be kMax + 1, which does not fit a long before negation, so LONG_MIN
    // is given directly.
    if (negative)
        value = v > kMax ? LONG_MIN : -long(v);
    else
        value = long(std::min(v, kMax));
    return true;
}

// Looks at the blank without consuming it; the next ParseNumber skips it. A number that ends
// exactly at the end of the data fails this test.
bool BlankFollows(const BYTE* p, const BYTE* end) { return p < end && *p == ' '; }
}  // namespace

// m_zs is a reference into the transfer, so the transfer must outlive the session.
CZmodemReceiveSession::CZmodemReceiveSession(CZmodemTransfer& transfer) : m_t(transfer), m_zs(transfer.State()) {}

// Entering a state this way gives it a fresh error allowance; totalErrors runs on. Code that must
// keep the current count assigns m_state directly instead.
void CZmodemReceiveSession::SetState(int state) {
    m_state = state;
    m_t.SetStateNumber(state);
    m_zs.errorCount = 0;
}

bool CZmodemReceiveSession::CountError() {
    ++m_zs.errorCount;
    ++m_zs.totalErrors;
    m_t.ShowRetries(m_zs.errorCount, m_zs.totalErrors);
    // Ten errors in a row are tolerated; the eleventh returns true.
    return m_zs.errorCount > 10;
}

void CZmodemReceiveSession::End(int result, bool cancel) {
    m_state = kFinished;
    m_t.SetStateNumber(kFinished);
    m_t.SetResult(result);
    if (cancel) m_t.Cancel();
}

// No cancel sequence is sent here, as there is no link left to carry it.
bool CZmodemReceiveSession::EndIfLinkLost() {
    if (!m_t.IsLinkLost()) return false;
    m_t.LogLine("  Disconnected");
    End(ZMODEM_LINK_LOST, false);
    return true;
}

// The line a wait logs when its header did not come: the time-out's (with the error
// count) or the one for any other header.
CString CZmodemReceiveSession::MissLine(int h, const char* timeoutFormat, const CString& otherLine) const {
    // The count is formatted before Missed raises it, so the first time-out after a SetState shows
    // [0].
    return h == ZM_TIMEOUT ? CString::Formatted(timeoutFormat, m_zs.errorCount) : otherLine;
}

// The tail every wait runs when it did not get what it waits for: the line logged, a lost
// link ends the session, else the error is counted and more than ten end it with
// tooMany. The ZDATA wait counts before it looks at the link. True when the session ended.
bool CZmodemReceiveSession::Missed(const CString& line, int tooMany, MissOrder order) {
    m_t.LogLine(line);
    if (order == MissOrder::LinkFirst && EndIfLinkLost()) return true;
    if (CountError()) {
        End(tooMany, false);
        return true;
    }
    // With CountFirst the error limit wins over a lost link: an eleventh error on a dead link
    // gives tooMany, not ZMODEM_LINK_LOST.
    return order == MissOrder::CountFirst && EndIfLinkLost();
}

// The operator's cancel: the worker sends the cancel sequence and ends, result unchanged.
bool CZmodemReceiveSession::EndIfStopped() {
    if (!m_t.StopRequested()) return false;
    m_state = kFinished;
    m_t.SetStateNumber(kFinished);
    m_t.Cancel();
    return true;
}

void CZmodemReceiveSession::Run() {
    switch (m_t.Transport() >> 8) {
    case TRANSPORT_LAN >> 8: m_t.ShowProtocol("DB downloading through LAN"); break;
    case TRANSPORT_MODEM >> 8: m_t.ShowProtocol("DB downloading through MODEM"); break;
    default: m_t.ShowProtocol("DB downloading through SERIAL Port"); break;
    }
    // Clears what an earlier run left in the shared state, so it has to come before localPath is
    // set.
    m_zs.Clear();
    m_zs.localPath = m_t.ReceivePath().str().substr(0, ZmodemState::kPathLimit);
    // Failure is the result until End stores another; an operator's stop therefore leaves
    // ZMODEM_FAILED.
    m_t.SetResult(ZMODEM_FAILED);
    m_t.SetFileError(0);
    // A failed open is only recorded and logged here. The handshake still runs, and the first
    // sub-packet with data that finds no file ends the session with ZMODEM_FILE_ERROR.
    if (!m_t.DataFile() && !m_t.OpenDataFile(m_zs.localPath.c_str(), true)) FileFailed();
    m_t.LogLine("  Initialize ZMODEM transmission...");
    SetState(kWaitZrqinit);

    while (m_state != kFinished) {
        if (EndIfStopped()) break;
        switch (m_state) {
        case kWaitZrqinit: StepZrqinit(); break;
        case kWaitZsinit: StepZsinit(); break;
        case kWaitZfile: StepZfile(); break;
        case kWaitZdata: StepZdata(); break;
        case kWaitZeof: StepZeof(); break;
        case kWaitZfin: StepZfin(); break;
        // kReceiving needs no case: StepZdata enters it and calls ReceiveData, which returns only
        // after the state has changed again.
        default: End(ZMODEM_FAILED, false); break;
        }
    }
}

// Five CANs in a row are the far end's cancel, taken as its ZABORT.
static bool IsAbort(int h) { return h == ZABORT || h == GOTCAN; }

void CZmodemReceiveSession::StepZrqinit() {
    int h = m_t.ReceiveHeader(m_header);
    // The wait for a header can be long, so a stop is looked for again before the answer is acted
    // on. The other steps do the same.
    if (EndIfStopped()) return;
    if (h == ZRQINIT) {
        m_t.LogLine("  Received ZRQINIT...");
        m_t.LogLine("  Send ZRINIT...");
        m_t.SendZrinit();
        SetState(kWaitZsinit);
    } else if (IsAbort(h)) {
        End(ZMODEM_ABORTED, true);
    } else {
        // Nothing is sent after a miss; the state stays, and Run calls this step again until the
        // eleventh error.
        Missed(MissLine(h, "  ZRINIT Timeout[%d]:",
                        CString::Formatted("  Unexpected header in Receive ZRQINIT (bType = %d)...", h)),
               ZMODEM_FAILED);
    }
}

// A sender that missed the ZRINIT and repeats its ZRQINIT lands in the last branch, which sends
// ZRINIT again. A ZFILE without a ZSINIT before it is also counted as a miss.
void CZmodemReceiveSession::StepZsinit() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (h == ZSINIT) {
        m_t.LogLine("  Received ZSINIT...");
        int r = m_t.ReceiveSubPacket(m_buffer, kAttentionLength);
        // The mask keeps the value within 0 to 255, the range isprint accepts, even if r is
        // negative.
        int letter = r & 0xFF;
        m_t.LogLine(CString::Formatted("  '%c' Received Attn (length = %d)...", std::isprint(letter) ? letter : '.',
                                       m_zs.dataCount));
        m_t.LogLine("  Send ZACK...");
        m_t.SendZack(0);
        SetState(kWaitZfile);
    } else if (IsAbort(h)) {
        End(ZMODEM_ABORTED, true);
    } else {
        if (Missed(MissLine(h, "  ZRINIT Timeout[%d]:",
                            CString::Formatted("  Unexpected header in Receive ZSINIT (bType = %d)...", h)),
                   ZMODEM_FAILED))
            return;
        m_t.LogLine("  Send ZRINIT again...");
        m_t.SendZrinit();
    }
}

// Returns 4 when the name, length and modification time could be read, otherwise -1. The text is a
// name, a zero byte, then numbers parted by blanks: length in decimal, time and mode in octal, the
// rest in decimal. A mode of 100644 is stored as 33188.
int CZmodemReceiveSession::ReceiveFileInfo() {
    int h = m_t.ReceiveHeader(m_header);
    m_t.LogLine(CString::Formatted("  ZFILE infomation %02x %02x %02x %02x...", m_header[0], m_header[1], m_header[2],
                                   m_header[3]));
    if (h != ZFILE) return -1;
    int r = m_t.ReceiveSubPacket(m_buffer, kSubPacketLength);
    // Optional fields the sender leaves out must read as 0, not as values from an earlier attempt.
    m_zs.mode = m_zs.serialNumber = m_zs.filesRemaining = m_zs.bytesRemaining = m_zs.fileType = 0;
    if (!IsFrameEnd(r)) return -1;

    const BYTE* p = m_buffer;
    // Parsing is bounded by the received length, so neither the name nor the numbers need a
    // terminator.
    const BYTE* end = m_buffer + m_zs.dataCount;
    const BYTE* name = p;
    while (p < end && *p) ++p;
    // The name is not used further; it is kept within its field.
    m_zs.fileName.assign(reinterpret_cast<const char*>(name), std::size_t(p - name));
    if (m_zs.fileName.size() > ZmodemState::kPathLimit) m_zs.fileName.resize(ZmodemState::kPathLimit);
    if (p < end) ++p;

    long value = 0;
    // Length and time are required, each with a blank after it: "1024 0" with nothing behind it is
    // refused.
    if (!ParseNumber(p, end, 10, value) || !BlankFollows(p, end)) return -1;
    m_zs.receivedLength = std::int32_t(value);
    if (!ParseNumber(p, end, 8, value) || !BlankFollows(p, end)) return -1;
    m_zs.modificationTime = std::int32_t(value);
    // Adds 28800 seconds, eight hours, to the sender's time: 1000 becomes 29800. The comparison
    // comes first because the sum could overflow.
    m_zs.timeToSet = value > LONG_MAX - 28800 ? std::int64_t(LONG_MAX) : std::int64_t(value) + 28800;
    // From here a missing or unterminated field ends the parsing but still counts as success,
    // keeping the fields already stored.
    if (!ParseNumber(p, end, 8, value) || !BlankFollows(p, end)) return 4;
    m_zs.mode = std::int32_t(value);
    if (!ParseNumber(p, end, 10, value) || !BlankFollows(p, end)) return 4;
    m_zs.serialNumber = std::int32_t(value);
    if (!ParseNumber(p, end, 10, value) || !BlankFollows(p, end)) return 4;
    m_zs.filesRemaining = std::int32_t(value);
    if (ParseNumber(p, end, 10, value)) m_zs.bytesRemaining = std::int32_t(value);
    return 4;
}

void CZmodemReceiveSession::StepZfile() {
    int r = ReceiveFileInfo();
    if (EndIfStopped()) return;
    if (r == 4) {
        const std::int32_t blockSize = m_t.BlockSize();
        m_t.LogLine("  Received ZFILE...");
        m_t.ShowFileName(m_zs.localPath.c_str());
        // The transfer's block size replaces the length the sender announced, and a negative one
        // means the size is not checked.
        m_zs.receivedLength = blockSize;
        m_t.ShowFileSize(blockSize);
        m_t.SetFileName(m_zs.localPath.c_str());
        m_t.SetBarRange(blockSize);
        m_zs.expectedSize = blockSize;
        m_zs.receivePosition = 0;
        m_t.LogLine("  Send ZRPOS...");
        // Input still pending is dropped before the request goes out, so that old bytes are not
        // read as its answer.
        m_t.ClearRxBuffer();
        m_t.SendZrpos(0);
        m_t.MarkStartTime();
        SetState(kWaitZdata);
        return;
    }
    Missed(CString::Formatted("  Wrong header or ZRINIT Timeout[%d]:", m_zs.errorCount), ZMODEM_FAILED);
}

void CZmodemReceiveSession::StepZdata() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (IsAbort(h)) {
        End(ZMODEM_ABORTED, true);
        return;
    }
    if (h == ZDATA) {
        const std::int32_t position = CZmodemEngine::HeaderToPosition(m_header);
        m_t.LogLine(CString::Formatted("  Received ZDATA...[%d]", position));
        // Data is accepted only at the exact offset expected. With 2048 bytes received, a ZDATA at
        // 3072 is counted as an error and answered with ZRPOS 2048, so no gap or overlap reaches
        // the file.
        if (position == m_zs.receivePosition) {
            // Errors stay counted: a line that spoils every sub-packet must still end.
            m_state = kReceiving;
            m_t.SetStateNumber(kReceiving);
            ReceiveData();
            return;
        }
        m_t.Trace(CString::Formatted("  Received Header of ZDATA : %02x %02x %02x %02x", m_header[0], m_header[1],
                                     m_header[2], m_header[3]));
        if (CountError()) {
            End(ZMODEM_FAILED, false);
            return;
        }
        m_t.LogLine(CString::Formatted(" ZDATA offset error !! Resend ZRPOS with offset : %d", m_zs.receivePosition));
        m_t.ClearRxBuffer();
        m_t.SendZrpos(m_zs.receivePosition);
        return;
    }
    if (Missed(h == ZM_TIMEOUT ? "  TIMEOUT of ZDATA" : "  Bad ZDATA", ZMODEM_ABORTED, MissOrder::CountFirst))
        return;
    m_t.LogLine(CString::Formatted(" Resend ZRPOS with offset : %d", m_zs.receivePosition));
    m_t.ClearRxBuffer();
    m_t.SendZrpos(m_zs.receivePosition);
}

// Takes sub-packets until the frame ends or fails. ZCRCQ is acknowledged and the frame goes on,
// ZCRCW is acknowledged and ends it, ZCRCE ends it without an answer, and ZCRCG just continues.
void CZmodemReceiveSession::ReceiveData() {
    while (m_state == kReceiving) {
        if (EndIfStopped()) return;
        int r = ReceiveFileData();
        if (IsFrameEnd(r)) {
            switch (r & 0xFF) {
            case ZCRCQ:
                m_t.LogLine("  Send ZACK...");
                m_t.SendZack(m_zs.receivePosition);
                break;
            case ZCRCW:
                m_state = kWaitZeof;
                m_t.LogLine("  Send ZACK...");
                m_t.SendZack(m_zs.receivePosition);
                break;
            case ZCRCE:
                m_state = kWaitZeof;
                break;
            default:
                break;
            }
            // One good sub-packet ends a run of errors; only the total remains.
            if (m_zs.errorCount != 0) {
                m_zs.errorCount = 0;
                m_t.ShowRetries(m_zs.errorCount, m_zs.totalErrors);
            }
            // The assignment in the switch only marks the end of the frame; this call also reports
            // the new state to the transfer.
            if (m_state == kWaitZeof) SetState(kWaitZeof);
            continue;
        }
        // '@' is this class's own code for a file failure, returned by FileFailed and by
        // ReceiveFileData.
        if (r == '@') {
            End(ZMODEM_FILE_ERROR, true);
            return;
        }
        if (r == kBeyondBlock) {
            End(ZMODEM_FAILED, true);
            return;
        }
        if (r == ZM_CANCELLED) {
            End(ZMODEM_ABORTED, true);
            return;
        }
        if (EndIfStopped()) return;
        m_t.ClearRxBuffer();
        // A failed sub-packet has not moved the position, so this is the end of the last good one
        // and the place to resume.
        const std::int32_t at = m_zs.receivePosition;
        CString line;
        if (r == ZM_BAD_ESCAPE)
            line = CString::Formatted("  Invalid Data Sub Packet...%d", at);
        else if (r == ZM_SUB_TIMEOUT || r == ZM_TIMEOUT)
            line = CString::Formatted("  TIMEOUT Data Sub Packet...%d", at);
        else if (r == ZM_BAD_CRC)
            line = CString::Formatted("  Bad CRC of Data Sub Packet...%d", at);
        else
            line = CString::Formatted("  Unknown Error of Sub Packet(nZcrc = %d)...%d", r, at);
        if (Missed(line, ZMODEM_FAILED)) return;
        m_t.LogLine(CString::Formatted(" Resend ZRPOS with offset : %d", at));
        m_t.ClearRxBuffer();
        m_t.SendZrpos(at);
        // SetState is avoided because it would clear the error count. Eleven spoiled sub-packets
        // in a row, even with a good ZDATA before each, thus still end the session.
        m_state = kWaitZdata;
        m_t.SetStateNumber(kWaitZdata);
    }
}

int CZmodemReceiveSession::ReceiveFileData() {
    int r = m_t.ReceiveSubPacket(m_buffer, kSubPacketLength);
    if (!IsFrameEnd(r)) return r;
    const std::int32_t count = m_zs.dataCount;
    const std::int32_t began = m_zs.receivePosition;
    // The block is all the sender may fill: bytes past it belong to the next part of the file.
    if (m_t.BlockSize() >= 0 && began + count > m_t.BlockSize()) {
        // For a block of 4096, 1024 bytes arriving at 3584 would reach 4608, so the whole
        // sub-packet is refused before anything is written.
        m_t.LogLine(CString::Formatted("  Data beyond the block : %d(size:%d)...", began, count));
        return kBeyondBlock;
    }
    if (count > 0) {
        std::FILE* file = m_t.DataFile();
        if (!file) return '@';
        // Positions on the line count from the start of the block, the file's from its own: a
        // block at 8192 with 1024 bytes received continues at 9216.
        const long at = long(m_t.BlockOffset()) + long(m_zs.receivePosition);
        // A seek flushes the file's buffer: only when the data do not follow on.
        if (at != m_filePosition && std::fseek(file, at, SEEK_SET) != 0) return FileFailed();
        // The position counts as unknown until the write succeeds, so a failed write cannot let a
        // later one skip its seek.
        m_filePosition = -1;
        if (m_t.Tracing()) {
            CString line = CString::Formatted("> Curr[0x%08X] ", unsigned(at));
            for (int i = 0; i < count && i < 10; ++i) line.AppendFormat(" %02X", m_buffer[i]);
            m_t.Trace(line);
        }
        if (!DownloadWrites::Write(file, m_buffer, std::size_t(count))) return FileFailed();
        m_filePosition = at + count;
    }
    // Moves only after the write succeeded, so a ZACK or ZRPOS never claims bytes that the file
    // did not take.
    m_zs.receivePosition += count;
    m_t.SetCurrentBytes(m_zs.receivePosition);
    m_zs.bytesTransferred += count;
    ++m_zs.subPacketNumber;
    // The figures of the last sub-packet are always shown, of the others a few a second.
    const bool show = (r & 0xFF) == ZCRCE || (r & 0xFF) == ZCRCW || m_t.ProgressDue();
    if (!show && !m_t.Tracing()) return r;
    const CString line = CString::Formatted("  Sub Packet #%d received (%s) : %d(size:%d)...", m_zs.subPacketNumber,
                                            FrameEndName(r), began, count);
    if (!show) {
        m_t.Trace(line);
        return r;
    }
    m_t.ShowCps();
    m_t.ShowSubPacketLength(count);
    m_t.ShowBytesTried(m_zs.bytesTransferred);
    m_t.ShowPosition(m_zs.receivePosition);
    m_t.LogLine(line);
    return r;
}

void CZmodemReceiveSession::StepZeof() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (h == ZEOF) {
        const std::int32_t position = CZmodemEngine::HeaderToPosition(m_header);
        m_t.LogLine(CString::Formatted("  Received ZEOF with (%d)", position));
        m_t.Trace(CString::Formatted("  lRxFileOffset = %d, m_dwDBSize = %d", m_zs.receivePosition, m_t.BlockSize()));
        // A file that ends anywhere but at the block's size is not the block.
        const bool wholeFile = m_t.BlockSize() < 0;
        // Both the count received here and the offset the sender states must equal the block size;
        // either one alone could hide a loss.
        if (!wholeFile && (m_zs.receivePosition != m_t.BlockSize() || position != m_t.BlockSize())) {
            m_t.LogLine("  Bad filesize...");
            m_t.Trace(CString::Formatted("  Received Header of ZEOF : %02x %02x %02x %02x", m_header[0], m_header[1],
                                         m_header[2], m_header[3]));
            End(ZMODEM_FAILED, true);
            return;
        }
        // The sender hears the file is whole only once it is in the file, not in a buffer.
        if (std::FILE* file = m_t.DataFile(); file && !DownloadWrites::Flush(file)) {
            // Must directly follow the failed flush, since it reads errno.
            FileFailed();
            End(ZMODEM_FILE_ERROR, true);
            return;
        }
        m_t.LogLine("  Send final ZRINIT");
        m_t.SendZrinit();
        SetState(kWaitZfin);
    } else if (IsAbort(h)) {
        End(ZMODEM_ABORTED, true);
    } else {
        Missed(MissLine(h, "  ZRINIT Timeout[%d]:", "  Unexpected header...(not ZEOF)"), ZMODEM_ABORTED);
    }
}

// Records and logs the error but does not end the session; it returns '@' so that ReceiveFileData
// can pass it straight on.
int CZmodemReceiveSession::FileFailed() {
    // Saved first, because the calls below may change errno.
    const int error = errno;
    m_t.SetFileError(error);
    char reason[256];
    // Uses the GNU strerror_r, which returns the text and may leave the buffer unused; the POSIX
    // form returns an int and would not suit %s.
    m_t.LogLine(CString::Formatted("  Cannot write the file : %s", ::strerror_r(error, reason, sizeof reason)));
    return '@';
}

void CZmodemReceiveSession::SetFileTimes() {
    std::FILE* file = m_t.DataFile();
    if (!file) return;
    // Buffered data written out after the times are set would move the modification time again, so
    // it is flushed first.
    std::fflush(file);
    timespec times[2];
    times[0].tv_sec = time_t(m_zs.timeToSet);
    times[0].tv_nsec = 0;
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    times[1] = times[0];
    ::futimens(fileno(file), times);
}

void CZmodemReceiveSession::StepZfin() {
    int h = m_t.ReceiveHeader(m_header);
    if (EndIfStopped()) return;
    if (h == ZFIN) {
        m_t.LogLine("  Received ZFIN...");
        m_t.ClearRxBuffer();
        m_t.LogLine("  Send ZFIN...");
        m_t.SendZfin();
        SetFileTimes();
        m_t.ClearRxBuffer();
        m_t.LogLine("  End of Receive ZMODEM Session...");
        End(ZMODEM_SUCCESS, false);
    } else if (IsAbort(h)) {
        End(ZMODEM_ABORTED, true);
    } else {
        if (Missed(MissLine(h, "  Receive ZFIN Timeout[%d]:", "  Unexpected header...(not ZFIN)"), ZMODEM_ABORTED))
            return;
        m_t.LogLine("  Send final ZRINIT again");
        // The sender may have missed the ZRINIT that answered its ZEOF, and without it would not
        // go on to ZFIN, so it is repeated after each tolerated miss.
        m_t.SendZrinit();
    }
}
