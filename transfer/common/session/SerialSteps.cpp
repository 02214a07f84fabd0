/*
 * Moves control frames over a serial port and logs on at the system's console. Frames go out
 * through the shared send buffer and come back through SerialReadFrame and JudgeAnswer.
 * ConsoleLogon is a small state machine that sends ENTER, waits for the prompt with WaitForPrompt
 * and answers it; its input comes through ConsoleRead, which treats the two tools differently. A
 * dropped modem line, as ModemLineDropped reports it, ends the log-on from any state in which it
 * is working.
 */
#include "SerialSteps.h"

#include <cstring>
#include <vector>

#include "SessionLog.h"
#include "SessionState.h"
#include "TraceFile.h"
#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialIo.h"
#include "common/serial/SerialPort.h"
#include "common/wizard/WizardRules.h"
#include "core/Sync.h"

namespace {
// Seven rounds of 500 ms make one wait at least 3.5 s long when the prompt stays away, and three
// such waits end the log-on.
constexpr int PROMPT_ROUNDS = 7;
constexpr int PROMPT_WAITS = 3;
constexpr int STEP_MS = 500;
constexpr int CONSOLE_TAKE = 256;
// The receive read size of each tool.
constexpr int MERTOK_READ_SIZE = 32768;
constexpr int PELLAN_READ_SIZE = 1024;

bool IsPellan() { return CurrentTool().id == ControlFrame::Tool::Pellan; }

// Waits for the prompt, matching it character by character over up to seven rounds;
// bytes between its characters do not matter.
bool WaitForPrompt(CSerialPort& port) {
    const int promptLength = int(std::strlen(CONSOLE_PROMPT));
    // Kept across the rounds of one call, so a split prompt still counts: "PASS" in one read gives
    // 4, and "WORD: " in the next completes the 10. A new call starts from 0.
    int matched = 0;
    for (int round = 1; round <= PROMPT_ROUNDS; ++round) {
        ::Sleep(STEP_MS);
        BYTE bytes[CONSOLE_TAKE];
        const int got = ConsoleRead(port, bytes, CONSOLE_TAKE);
        if (got <= 0) {
            // A sign of life in the log on every second silent round, that is about once a second.
            if (round % 2 == 0) LogStatus(". ");
            continue;
        }
        for (int i = 0; i < got && matched < promptLength; ++i)
            if (bytes[i] == BYTE(CONSOLE_PROMPT[matched])) ++matched;
        if (matched == promptLength) return true;
        const CString text(reinterpret_cast<const char*>(bytes), got);
        if (IsPellan()) LogStatus(text);
        else WriteTrace(text);
    }
    return false;
}
}  // namespace

// ModemLineUp counts only on a modem link; any other connection type gives 0 whatever its value.
int ModemLineDropped() {
    return TransferProfile::Get(TransferProfile::ConnectionType) == LINK_MODEM && ModemLineUp == 0 ? 1 : 0;
}

// An empty frame or one the send buffer does not take gives 0 and nothing is written by this call.
int SendSerialFrame(CSerialPort& port, const CByteArray& frame) {
    if (frame.IsEmpty() || !AppendSendBuffer(frame.GetData(), int(frame.GetSize()))) return 0;
    return SerialWriteData(port);
}

ControlFrame::Answer ReceiveSerialAnswer(CSerialPort& port, ControlFrame::Message expected, int rereadBelow,
                                         CByteArray* frameOut) {
    const ControlFrame::Tool tool = CurrentTool().id;
    BYTE frame[ControlFrame::READ_LIMIT];
    int length = SerialReadFrame(port, frame, ControlFrame::READ_LIMIT, ControlFrame::STX, ControlFrame::ETX, tool);
    // The second read overwrites the first, so a short first frame is lost even if the second read
    // brings nothing.
    if (rereadBelow > 0 && length < rereadBelow)
        length = SerialReadFrame(port, frame, ControlFrame::READ_LIMIT, ControlFrame::STX, ControlFrame::ETX, tool);
    if (frameOut) {
        // Emptied first, so the caller sees no bytes of an earlier answer when this read gave
        // none.
        frameOut->RemoveAll();
        for (int i = 0; i < length; ++i) frameOut->Add(frame[i]);
    }
    return ControlFrame::JudgeAnswer(expected, frame, length);
}

int ConsoleRead(CSerialPort& port, BYTE* out, int n) {
    if (n <= 0) return -1;
    std::vector<BYTE> read(size_t(IsPellan() ? PELLAN_READ_SIZE : MERTOK_READ_SIZE));
    const int got = port.Read(read.data(), int(read.size()));
    if (IsPellan()) {
        if (got <= 0) return -1;
        // With 300 bytes read and n = 256, Pellan's caller gets 256 and the other 44 are gone.
        const int taken = got < n ? got : n;
        std::memcpy(out, read.data(), size_t(taken));
        return taken;
    }
    // Mertok's console bytes pass through the ring; what is not taken now waits there.
    if (got <= 0) return -1;
    // The block goes in before any is taken out, so bytes still waiting from an earlier read come
    // before the new ones.
    TheRingBuffer().PutBlock(read.data(), got);
    return TheRingBuffer().GetBlock(out, n);
}

int ConsoleLogon(CSerialPort& port) {
    ::Sleep(1000);
    // On a modem line the console speaks first.
    int state = TransferProfile::Get(TransferProfile::ConnectionType) == LINK_MODEM ? 2 : 0;
    int promptWaits = 0;
    int enterFailures = 0;
    for (;;) {
        // State 4 is included, so a line that drops right after the password was sent still gives
        // 0 and not 1. State 0 needs no check, as a modem log-on starts in state 2.
        if (ModemLineDropped() && state >= 1 && state <= 4) state = 5;
        switch (state) {
        case 0:
            // Old input is thrown away once, before the first ENTER, so that a stale prompt is not
            // taken for the answer.
            port.PurgeReceive();
            state = 1;
            break;
        case 1: {
            const BYTE enter[] = {0x0D};
            CByteArray frame;
            frame.Add(enter[0]);
            if (SendSerialFrame(port, frame)) {
                LogStatus("..ENTER was send");
                // Only failures in a row count: ten of them, with 500 ms between tries, give up
                // after about 4.5 s of waiting.
                enterFailures = 0;
                state = 2;
            } else if (++enterFailures >= CONSOLE_ENTER_TRIES) {
                LogStatus("..sending ENTER fail");
                state = 5;
            } else {
                ::Sleep(STEP_MS);
            }
            break;
        }
        case 2:
            if (WaitForPrompt(port)) {
                LogStatus("..strings were received");
                state = 3;
            } else if (++promptWaits >= PROMPT_WAITS) {
                LogStatus(" : Fail to receive characters");
                state = 5;
            } else {
                // A wait without the prompt sends ENTER again. This also holds on a modem line,
                // where the first wait came without one.
                state = 1;
            }
            break;
        case 3: {
            CByteArray word;
            for (const char* c = CONSOLE_PASSWORD; *c; ++c) word.Add(BYTE(*c));
            word.Add(0x0D);
            if (SendSerialFrame(port, word)) {
                LogStatus("..WEMZAL+ENTER were sent");
                state = 4;
            } else {
                LogStatus("..sending password fail");
                state = 5;
            }
            break;
        }
        case 4: return 1;
        default: return 0;
        }
    }
}
