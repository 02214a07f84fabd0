/*
 * Plays the tools' side of the transfer protocol over a TCP or serial line and records how far a
 * run got. Both kinds of run negotiate password, service and version first, then go through their
 * own steps as pairs of request and answer, with the bulk data sent raw between them or left to a
 * data phase callback. Frames pass through session buffers that live outside the object and are
 * reset by the constructor, so a new tool must not be made while another is in the middle of a
 * run. A run that stops early names the failed step in its outcome; one that stops at a file or a
 * mismatched block leaves both done and the failed step unset.
 */
#include "ScriptedTool.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "common/control/SessionBuffer.h"
#include "common/files/DbFile.h"
#include "common/files/SoftwareImage.h"
#include "serial/SerialPort.h"

namespace negotiation {
namespace {

using ControlFrame::Answer;
using ControlFrame::Message;
using Clock = std::chrono::steady_clock;

class TcpLine : public ToolLine {
public:
    explicit TcpLine(int fd) : m_fd(fd) {}
    ~TcpLine() override { ::close(m_fd); }
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into a false result; without it SIGPIPE would end the test program.
    bool Write(const BYTE* bytes, int count) override {
        int sent = 0;
        while (sent < count) {
            const ssize_t n = ::send(m_fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += int(n);
        }
        return true;
    }
    // Returns the bytes read, 0 when the time is up and -1 when the line is gone. recv gives 0 on
    // an orderly close, which has to become -1 here, or callers would take a closed line for a
    // slow one.
    int Read(BYTE* buffer, int size, int waitMs) override {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs);
        if (ready == 0) return 0;
        if (ready < 0) return -1;
        const ssize_t n = ::recv(m_fd, buffer, size_t(size), 0);
        return n > 0 ? int(n) : -1;
    }

private:
    int m_fd;
};

class SerialLine : public ToolLine {
public:
    // The frames carry 0x11 and 0x13 as data: no XON/XOFF on the line.
    bool Open(const std::string& path) {
        platform::SerialState state;
        if (!m_port.Open(path.c_str()) || !m_port.GetState(state)) return false;
        state.outXonXoff = state.inXonXoff = false;
        return m_port.SetState(state);
    }
    bool Write(const BYTE* bytes, int count) override { return m_port.Write(bytes, count) == count; }
    int Read(BYTE* buffer, int size, int waitMs) override {
        m_port.SetTimeouts({platform::kSerialNoWait, platform::kSerialNoWait, DWORD(waitMs), 0, 0});
        const int n = m_port.Read(buffer, size);
        // Keeps to the same results as TcpLine: an empty read on a port that has hung up is -1,
        // any other empty read is a timeout.
        return n < 0 || (n == 0 && m_port.IsHungUp()) ? -1 : n;
    }

private:
    platform::SerialPort m_port;
};

// Highest byte first: 01 00 10 00 gives 0x01001000.
DWORD GetDword(const BYTE* in) { return DWORD(in[0]) << 24 | DWORD(in[1]) << 16 | DWORD(in[2]) << 8 | in[3]; }

std::vector<BYTE> ReadFileBytes(const std::string& path, long offset, size_t size) {
    std::vector<BYTE> bytes(size);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    // A short read counts as a failure and gives an empty vector, so callers compare the size with
    // what they asked for.
    const bool ok = std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes.data(), 1, size, file) == size;
    std::fclose(file);
    return ok ? bytes : std::vector<BYTE>();
}

bool WriteFileBytes(const std::string& path, long offset, const std::vector<BYTE>& bytes) {
    // The mode "r+b" needs an existing file and does not truncate it, so the header already
    // written in front of the offset stays.
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    const bool ok =
        std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed in any case, and its result counts because
    // buffered bytes may fail to be written only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

std::unique_ptr<ToolLine> ConnectTcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Small frames go out at once instead of waiting for earlier bytes to be acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return std::make_unique<TcpLine>(fd);
}

std::unique_ptr<ToolLine> OpenSerial(const std::string& devicePath) {
    auto line = std::make_unique<SerialLine>();
    if (!line->Open(devicePath)) return nullptr;
    return line;
}

ScriptedTool::ScriptedTool(ToolLine& line, ControlFrame::Tool tool) : m_line(line), m_tool(tool) {
    ResetSessionBuffers(tool);
}

// The frame is noted before the write, so a repeated request is listed once per try and a frame
// whose write fails is listed too. The pending bytes are consumed only after the line has taken
// them.
bool ScriptedTool::Send(const CByteArray& frame) {
    if (frame.IsEmpty() || !AppendSendBuffer(frame.GetData(), frame.GetSize())) return false;
    m_sent.push_back(frame.vec());
    const CByteArray pending = SessionSendBuffer().Contents();
    if (!m_line.Write(pending.GetData(), pending.GetSize())) {
        m_hungUp = true;
        return false;
    }
    SessionSendBuffer().Consume(pending.GetSize());
    return true;
}

// Looks for a whole frame in the buffer before reading, since one read can bring more than one
// frame. The deadline is fixed at the start, so bytes that trickle in do not prolong the wait. The
// first whole frame is judged and ends the call, whether or not it is the expected one.
Answer ScriptedTool::Receive(Message expected, int waitMs, std::vector<BYTE>* frameOut) {
    BYTE frame[ControlFrame::READ_LIMIT];
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const int length = SessionReceiveBuffer().CutFrame(frame, ControlFrame::READ_LIMIT, m_tool);
        if (length > 0) {
            if (frameOut) frameOut->assign(frame, frame + length);
            return ControlFrame::JudgeAnswer(expected, frame, length);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || m_hungUp) return Answer::None;
        BYTE bytes[256];
        const int n = m_line.Read(bytes, sizeof bytes, int(left));
        if (n < 0) m_hungUp = true;
        if (n > 0) SessionReceiveBuffer().Fill(bytes, n);
    }
}

// With an answer lost once, try 0 waits kMissWaitMs and try 1 kAnswerWaitMs; with m_lossAlways
// each try at that step waits kMissWaitMs.
int ScriptedTool::WaitMs(SimTransferStep step, int attempt) const {
    return m_lossy == step && (attempt == 0 || m_lossAlways) ? kMissWaitMs : kAnswerWaitMs;
}

// Sends the request up to three times, but only a missing answer leads to another try. A nack is
// final at once, and so is a line that has hung up. Three misses give Missed.
ScriptedTool::Result ScriptedTool::Exchange(SimTransferStep step, const CByteArray& request, Message expected,
                                            std::vector<BYTE>* frame) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Send(request)) return Result::HungUp;
        switch (Receive(expected, WaitMs(step, attempt), frame)) {
            case Answer::Ack:
            case Answer::Recognised:
                return Result::Ok;
            case Answer::Nack:
                return Result::Refused;
            case Answer::None:
                if (m_hungUp) return Result::HungUp;
                break;
        }
    }
    return Result::Missed;
}

RunOutcome ScriptedTool::Fail(RunOutcome& outcome, SimTransferStep step, Result result) {
    outcome.failedAt = step;
    outcome.refused = result == Result::Refused;
    // Taken from the line's state and not from result: a data phase that merely timed out is
    // passed in as HungUp, yet its outcome does not claim a dropped line.
    outcome.hungUp = m_hungUp;
    return outcome;
}

bool ScriptedTool::ConsoleLogon() {
    static const char kPrompt[] = "PASSWORD: ";
    static const char kWord[] = "wemzal\r";
    const BYTE enter = '\r';
    if (!m_line.Write(&enter, 1)) return false;
    size_t matched = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    // The count of matched characters carries over between reads, so a prompt split over two reads
    // is still found. The short reads let the loop check its deadline.
    while (matched < std::strlen(kPrompt) && Clock::now() < deadline) {
        BYTE bytes[256];
        const int n = m_line.Read(bytes, sizeof bytes, 100);
        if (n < 0) return false;
        for (int i = 0; i < n && matched < std::strlen(kPrompt); ++i) {
            if (bytes[i] == BYTE(kPrompt[matched])) ++matched;
        }
    }
    return matched == std::strlen(kPrompt) &&
           m_line.Write(reinterpret_cast<const BYTE*>(kWord), int(std::strlen(kWord)));
}

bool ScriptedTool::Negotiate(BYTE service, RunOutcome& outcome) {
    // A missing NEGO_START does not stop the tools: the password goes out anyway.
    outcome.negoStartSeen = Receive(Message::NegoStart, WaitMs(SimTransferStep::NegoStart, 0)) == Answer::Recognised;
    // Only a dropped line ends the run here; a timeout goes on to the password.
    if (m_hungUp) {
        Fail(outcome, SimTransferStep::NegoStart, Result::HungUp);
        return false;
    }
    struct Step {
        SimTransferStep step;
        CByteArray request;
        Message expected;
    };
    const Step steps[] = {
        {SimTransferStep::Password, ControlFrame::BuildPasswordReq("1234"), Message::PasswordAck},
        {SimTransferStep::Service, ControlFrame::BuildServiceReq(service), Message::ServiceAck},
        {SimTransferStep::Version, ControlFrame::BuildVersionReq(), Message::VersionInf},
    };
    for (const Step& step : steps) {
        std::vector<BYTE> answer;
        if (Result r = Exchange(step.step, step.request, step.expected, &answer); r != Result::Ok) {
            Fail(outcome, step.step, r);
            return false;
        }
        if (step.expected == Message::VersionInf)
            outcome.versionText = ControlFrame::VersionText(answer.data(), int(answer.size()));
    }
    return true;
}

// Goes past the send buffer and m_sent, so bulk data does not appear among the sent frames.
bool ScriptedTool::WriteRaw(const std::vector<BYTE>& bytes) {
    if (!m_line.Write(bytes.data(), int(bytes.size()))) {
        m_hungUp = true;
        return false;
    }
    return true;
}

bool ScriptedTool::ReadRaw(std::vector<BYTE>& bytes, size_t count) {
    bytes.clear();
    // What the frame reader already took from the line belongs to the data.
    BYTE held[1024];
    int n;
    // Asks for no more than is still missing, so bytes beyond count stay in the buffer for the
    // next frame.
    while (bytes.size() < count &&
           (n = SessionReceiveBuffer().Take(held, int(std::min<size_t>(sizeof held, count - bytes.size())))) > 0)
        bytes.insert(bytes.end(), held, held + n);
    std::vector<BYTE> piece(65536);
    while (bytes.size() < count) {
        n = m_line.Read(piece.data(), int(std::min(piece.size(), count - bytes.size())), kAnswerWaitMs);
        // A timeout fails the read as well, but only a negative result marks the line as hung up.
        // The wait applies to each read, not to the whole block.
        if (n <= 0) {
            m_hungUp = n < 0;
            return false;
        }
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
    }
    return true;
}

// Empties the receive buffer into a vector. The data phase callback gets these bytes along with
// its call, because they are already off the line and would otherwise be missing from the data.
std::vector<BYTE> ScriptedTool::TakeHeld() {
    std::vector<BYTE> bytes;
    BYTE held[1024];
    int n;
    while ((n = SessionReceiveBuffer().Take(held, int(sizeof held))) > 0) bytes.insert(bytes.end(), held, held + n);
    return bytes;
}

RunOutcome ScriptedTool::RunDatabase(BYTE service, int systemType, const std::string& fileName, BYTE resetFlag) {
    RunOutcome outcome;
    if (!Negotiate(service, outcome)) return outcome;
    const bool download = service == SERVICE_DB_DOWNLOAD;
    CDbFile db(fileName.c_str(), systemType);
    if (download) {
        // The header carries the version text that the system sent, so the file can be prepared
        // only after Negotiate.
        if (!db.BeginDownload() ||
            !db.MakeHeader(DbFileHeader::CREATOR_NETWORK, outcome.versionText, db.GetDbBase(), db.GetDbSize()))
            return outcome;
    } else if (!db.CheckMagic() || !db.CheckUploadLength()) {
        return outcome;
    }

    DWORD address = 0, size = 0;
    db.GetBlockAddress(DB_RANGE_WHOLE, 0, address);
    db.GetBlockSize(DB_RANGE_WHOLE, 0, size);
    std::vector<BYTE> answer;
    if (Result r = Exchange(SimTransferStep::DatabaseInfo, ControlFrame::BuildDatabaseInf(address, size),
                            Message::DatabaseRes, &answer);
        r != Result::Ok)
        return Fail(outcome, SimTransferStep::DatabaseInfo, r);
    // The answer has to repeat the block that was asked for. Four bytes come before the data (2,
    // the type and the length), so the address is at 4 and the size at 8.
    if (GetDword(answer.data() + 4) != address || GetDword(answer.data() + 8) != size) return outcome;
    if (Result r = Exchange(SimTransferStep::Start, ControlFrame::BuildStartReq(service), Message::StartAck);
        r != Result::Ok)
        return Fail(outcome, SimTransferStep::Start, r);

    const long offset = long(db.FileOffsetOf(address));
    if (m_dataPhase) {
        DataPhaseCall call;
        call.kind = download ? DataPhaseCall::Download : DataPhaseCall::Upload;
        // A download is written to the working file, and the chosen name is left to CommitDownload
        // once the flag bits are set.
        call.path = download ? db.GetWorkingFileName().str() : fileName;
        call.offset = std::int32_t(offset);
        call.size = std::int32_t(size);
        call.held = TakeHeld();
        if (!m_dataPhase(call)) {
            // A failed download leaves no file under the chosen name.
            if (download) db.AbandonDownload();
            return Fail(outcome, SimTransferStep::DataPhase, Result::HungUp);
        }
        if (download && (!db.SetFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_WHOLE)) || !db.CommitDownload()))
            return outcome;
    } else if (download) {
        std::vector<BYTE> block;
        if (!ReadRaw(block, size)) return Fail(outcome, SimTransferStep::DataPhase, Result::HungUp);
        if (!WriteFileBytes(db.GetWorkingFileName().str(), offset, block) ||
            !db.SetFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_WHOLE)) || !db.CommitDownload())
            return outcome;
    } else {
        const std::vector<BYTE> block = ReadFileBytes(fileName, offset, size);
        // A file that is too short stops here, before any of its data is sent.
        if (block.size() != size || !WriteRaw(block)) return Fail(outcome, SimTransferStep::DataPhase, Result::HungUp);
    }
    // The service end has no answer.
    if (!Send(ControlFrame::BuildServiceEndInf(service, resetFlag)))
        return Fail(outcome, SimTransferStep::ServiceEnd, Result::HungUp);
    // Done means that the service end was sent, not that the system has handled it.
    outcome.done = true;
    return outcome;
}

RunOutcome ScriptedTool::RunUpgrade(const std::string& imageFile, int maxRestarts) {
    RunOutcome outcome;
    WORD sum = 0;
    // The image is checked and summed before anything is sent, so a bad file causes no traffic.
    if (CheckSoftwareImage(imageFile.c_str()) != ImageCheck::Ok || !ImageChecksum(imageFile.c_str(), sum))
        return outcome;
    if (!Negotiate(SERVICE_SW_UPGRADE, outcome)) return outcome;
    if (Result r = Exchange(SimTransferStep::Start, ControlFrame::BuildStartReq(SERVICE_SW_UPGRADE), Message::StartAck);
        r != Result::Ok)
        return Fail(outcome, SimTransferStep::Start, r);
    if (Result r = Exchange(SimTransferStep::BootRomCheck,
                            ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_BOOT_ROM, 0), Message::ChecksumAck);
        r != Result::Ok)
        return Fail(outcome, SimTransferStep::BootRomCheck, r);

    FILE* file = std::fopen(imageFile.c_str(), "rb");
    std::vector<BYTE> image;
    if (file) {
        BYTE piece[4096];
        size_t n;
        while ((n = std::fread(piece, 1, sizeof piece, file)) > 0) image.insert(image.end(), piece, piece + n);
        std::fclose(file);
    }
    // The image is sent once more than there are restarts: with maxRestarts at 7, the eighth
    // failed check ends the run at ImageCheck.
    for (int restarts = 0;; ++restarts) {
        ++outcome.imageSends;
        if (m_dataPhase) {
            DataPhaseCall call;
            call.kind = DataPhaseCall::Image;
            call.path = imageFile;
            call.held = TakeHeld();
            if (!m_dataPhase(call)) {
                return Fail(outcome, SimTransferStep::DataPhase, Result::HungUp);
            }
        } else if (!WriteRaw(image)) {
            return Fail(outcome, SimTransferStep::DataPhase, Result::HungUp);
        }
        const Result verified =
            Exchange(SimTransferStep::ImageCheck, ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_IMAGE, sum),
                     Message::ChecksumAck);
        if (verified == Result::Ok) break;
        // A check that stays unanswered leads to a restart just as a nack does; only a dropped
        // line or the last allowed round ends the run.
        if (verified == Result::HungUp || restarts == maxRestarts)
            return Fail(outcome, SimTransferStep::ImageCheck, verified);
        if (Result r = Exchange(SimTransferStep::Restart, ControlFrame::BuildRestartReq(), Message::RestartAck);
            r != Result::Ok)
            return Fail(outcome, SimTransferStep::Restart, r);
    }
    // Reached only by the break after a confirmed sum, so an unverified image is not flashed.
    if (Result r = Exchange(SimTransferStep::FlashUp, ControlFrame::BuildFlashUpReq(), Message::FlashUpAck);
        r != Result::Ok)
        return Fail(outcome, SimTransferStep::FlashUp, r);
    outcome.done = true;
    return outcome;
}

}  // namespace negotiation
