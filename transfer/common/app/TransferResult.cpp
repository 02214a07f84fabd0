/*
 * Turns the last session's result code into a message box and prepares the step that follows. The
 * texts sit in a table indexed from the first code, apart from one code whose text the tool
 * supplies. An operator abort takes precedence over the result code and skips the question about
 * another transfer.
 */
#include "TransferResult.h"

#include "ProgramSteps.h"
#include "common/session/SessionState.h"
#include "core/MessageBox.h"

namespace {
constexpr int FIRST_CODE = 4;
constexpr int REJECTED_CODE = 15;

// Codes 4 to 31; null where the code shows nothing.
const char* const RESULT_TEXTS[] = {
    "ERROR : CAPI is not installed !",
    "ERROR : CAPI version is lower than 2.0 !",
    "ERROR : CAPI registration failed !",
    "ERROR : Cannot create TRACE file !",
    "ERROR : Cannot open binary file !",
    "ERROR : Binary file size does not match !",
    "ERROR : Cannot create TRACE file !",
    "ERROR : Rejecting incoming calls failed !",
    "ERROR : Connection Setup failed !",
    "ERROR : Negotiation start phase failed !",
    "ERROR : Service negotiation phase failed !",
    nullptr,  // 15: the tool's own
    "ERROR : Password Incorrect !",
    "ERROR : Remote system does not send checksum info !",
    "ERROR : Checksum does not match !",
    "ERROR : Remote system does not send RESTART_ACK !",
    "ERROR : Too many communication errors !",
    nullptr,
    "ERROR : Cannot receive CONFIRM from CAPI !",
    "ERROR : Connection setup failed by time-out !",
    "ERROR : Remote system does not respond !",
    "ERROR : Invalid program state !",
    nullptr,
    "ERROR : Connection setup was not successful !\n              Please try again in a few seconds",
    "ERROR : Abnormal disconnection during negotiation !\n              Please try again in a few seconds",
    "ERROR : Abnormal disconnection during checksum verification !\n              Please try again in a few seconds",
    "ERROR : Abnormal disconnection during restart procedure !\n              Please try again in a few seconds",
    "ERROR : Abnormal disconnection during data transmission !\n              Please try again in a few seconds",
};
// Taken from the table itself, so the range check follows when texts are appended; here it is 28,
// for codes 4 to 31.
constexpr int CODE_COUNT = int(sizeof RESULT_TEXTS / sizeof RESULT_TEXTS[0]);
}  // namespace

const char* TransferResultText(const TransferTool& tool, int code) {
    // Answered before the lookup, since the table's slot for this code is null.
    if (code == REJECTED_CODE) return tool.rejectedText;
    // The check must come before the index: code 16 gives slot 12, the password text, while -1 and
    // 0 would fall in front of the table.
    if (code < FIRST_CODE || code >= FIRST_CODE + CODE_COUNT) return nullptr;
    return RESULT_TEXTS[code - FIRST_CODE];
}

void ShowTransferResult(const TransferTool& tool, const std::function<void()>& runAgain) {
    const int result = SessionResult;
    // Set before the boxes so that a failed session leads back to the progress step by default,
    // while a button in the runAgain dialog can still choose another step.
    if (result != 0) ProgramStep = STEP_PROGRESS;
    // Reads and clears the request in one operation, so one abort is reported once and does not
    // carry over to the next result.
    if (UserAbortRequested.exchange(0) != 0) {
        AfxMessageBox(tool.userAbortText, MB_OK | MB_ICONSTOP);
        return;
    }
    if (const char* text = TransferResultText(tool, result)) AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    if (runAgain) runAgain();
}
