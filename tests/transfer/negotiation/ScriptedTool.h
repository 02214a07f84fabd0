#pragma once
// The tools' side of the transfer service, scripted for tests: their message code
// (ControlFrame, the session buffers, CDbFile, ImageChecksum) driven over a real line
// to varo-sim's transfer service, step by step as the sessions run it, with three tries
// per answer. The data phase is a plain copy of the block's bytes, since the tests
// plug a raw data phase into the simulated system, unless a test hands it one of its own
// (ZMODEM over the tools' transports).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControlFrame.h"
#include "core/CString.h"
#include "core/WinTypes.h"
#include "transfer/SimTransferFaults.h"

namespace negotiation {

// One line to the system: the transfer port, or a serial line to its console.
class ToolLine {
public:
    virtual ~ToolLine() = default;
    virtual bool Write(const BYTE* bytes, int count) = 0;
    // Bytes within waitMs: their count, 0 when none came, -1 when the line is gone.
    virtual int Read(BYTE* buffer, int size, int waitMs) = 0;
};

std::unique_ptr<ToolLine> ConnectTcp(int port);
std::unique_ptr<ToolLine> OpenSerial(const std::string& devicePath);

// Where a scripted run stopped.
struct RunOutcome {
    bool done = false;
    std::optional<SimTransferStep> failedAt;  // the step whose answer was missing or refused
    bool refused = false;                     // a NACK (else no answer or a hang-up)
    bool hungUp = false;
    bool negoStartSeen = false;
    CString versionText;
    int imageSends = 0;
};

// One data phase as the sessions reach it.
struct DataPhaseCall {
    enum Kind { Download, Upload, Image } kind = Download;
    std::string path;          // the file written (a download's working file) or sent
    std::int32_t offset = 0;   // the block in that file; size -1: the whole file
    std::int32_t size = -1;
    std::vector<BYTE> held;    // bytes the frame reader had already taken from the line
};
// True when the data went through.
using DataPhase = std::function<bool(const DataPhaseCall&)>;

class ScriptedTool {
public:
    ScriptedTool(ToolLine& line, ControlFrame::Tool tool);

    // The console of a serial line: a carriage return, the prompt "PASSWORD: " matched
    // character by character, then "wemzal" and a carriage return. True when logged on.
    bool ConsoleLogon();

    // Mertok: negotiates service 0x12 or 0x13, then confirms, starts and moves the one
    // block of the whole database (placement by Mertok's System Type) between the file
    // and the system, and ends the service with the given reset flag.
    RunOutcome RunDatabase(BYTE service, int systemType, const std::string& fileName, BYTE resetFlag);
    // Pellan: negotiates the upgrade and the boot ROM check, sends the image, has it
    // verified (restarting and sending again after a NACK, at most maxRestarts times) and flashed.
    RunOutcome RunUpgrade(const std::string& imageFile, int maxRestarts = 7);

    void SetDataPhase(DataPhase phase) { m_dataPhase = std::move(phase); }

    // The frames the tool wrote, in order.
    const std::vector<std::vector<BYTE>>& Sent() const { return m_sent; }

    // How long a receive step waits for an answer. It comes at once on loopback, so the
    // limit only guards against a hang; the step whose answer a fault withholds (once, or
    // always) waits briefly for it.
    static constexpr int kAnswerWaitMs = 120000;
    static constexpr int kMissWaitMs = 250;
    void ExpectLoss(SimTransferStep step, bool always) {
        m_lossy = step;
        m_lossAlways = always;
    }

private:
    enum class Result { Ok, Refused, Missed, HungUp };

    bool Send(const CByteArray& frame);
    // One receive step: the next whole frame, judged against the expected answer.
    ControlFrame::Answer Receive(ControlFrame::Message expected, int waitMs, std::vector<BYTE>* frame = nullptr);
    // Send and receive, three tries; a missing answer after the third try is Missed.
    Result Exchange(SimTransferStep step, const CByteArray& request, ControlFrame::Message expected,
                    std::vector<BYTE>* frame = nullptr);
    int WaitMs(SimTransferStep step, int attempt) const;
    bool Negotiate(BYTE service, RunOutcome& outcome);
    RunOutcome Fail(RunOutcome& outcome, SimTransferStep step, Result result);
    bool WriteRaw(const std::vector<BYTE>& bytes);
    bool ReadRaw(std::vector<BYTE>& bytes, size_t count);
    std::vector<BYTE> TakeHeld();

    ToolLine& m_line;
    ControlFrame::Tool m_tool;
    bool m_hungUp = false;
    std::optional<SimTransferStep> m_lossy;
    bool m_lossAlways = false;
    std::vector<std::vector<BYTE>> m_sent;
    DataPhase m_dataPhase;
};

}  // namespace negotiation
