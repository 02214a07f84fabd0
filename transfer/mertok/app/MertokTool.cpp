/*
 * Describes Mertok to the shared transfer program as one constant record of texts, control ids and
 * function pointers. The record is built on the first call of MertokTool and the same object is
 * returned from then on. Its callbacks run later, when the shared code calls them, and supply the
 * dialogs, the modem, the first progress total and the session for the chosen connection.
 */
#include "MertokTool.h"

#include "isdn/IsdnDbSession.h"
#include "lan/TcpSession.h"
#include "session/SerialSession.h"

#include "common/files/DbFile.h"
#include "common/modem/Modem.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "common/wizard/TransferTemplates.h"

void RegisterMertokDialogTemplates();

namespace {
std::unique_ptr<CTransferModem> MakeModem() { return std::make_unique<CModem>(); }

// Calls MertokTool itself, so it may run only once the record exists; the record's initializer
// takes its address and must not call it.
void RegisterTemplates() { RegisterTransferTemplates(MertokTool().captionSuffix, &RegisterMertokDialogTemplates); }

// The progress step counts the first block of the chosen part of the database.
bool FirstBlockSize(const SessionSettings& settings, int& total) {
    const int range = TransferProfile::Get(TransferProfile::DbRange);
    CDbFile db(settings.fileName);
    DWORD address = 0, size = 0;
    // On failure total keeps the caller's value. On success only block 0 counts: a first block of
    // 0x8000 bytes gives 32768 even if the range has more blocks, and the ISDN session sets a new
    // total for each block.
    if (!db.GetBlockAddress(range, 0, address) || !db.GetBlockSize(range, 0, size)) {
        WriteTrace("Invalid DB Range chosen");
        return false;
    }
    LogStatus(CString::Formatted("DB Address = 0x%X, DB Size = 0x%X", unsigned(address), unsigned(size)));
    total = int(size);
    return true;
}
}  // namespace

const TransferTool& MertokTool() {
    // The order inside the arrays carries meaning: systemTypes follows Mertok's system numbers 0
    // to 2, and sessions follows the connection dialog, ISDN, TCP, serial, modem, the last two
    // sharing one session function.
    static const TransferTool tool{
        .id = ControlFrame::Tool::Mertok,
        .name = "Mertok",
        .registryKey = "VARO Applications",
        .captionSuffix = " - Mertok VAROM/VAROMX/VAROS B.0Bd",
        .rejectedText = "ERROR : Remote system rejected DB Up/Downloading !",
        .userAbortText = "ERROR : User has aborted database up/download !",
        .againFinishedText = "Database up/download has been finished !",
        .againQuestionText = "Do you want to up/download another DB?",
        .traceFileFormat = "%s\\VIdErir_trace_%s.txt",
        .traceLineFormat = "[%02d:%02d:%02d.%03d]%s\n",
        .systemTypes = {SystemModel::VaroM, SystemModel::VaroMX, SystemModel::VaroS},
        .hasDirection = true,
        .userInfoConnectionDefault = 2,
        .fileSetting = &TransferProfile::DbFileName,
        .browseExtension = "USR",
        .browseInitialName = "*.USR",
        .browseFilter = "DB Files (*.usr)|*.usr|All Files (*.*)|*.*||",
        .addressComboId = 1073,
        .serialAddressLabel = "Destination No. :",
        .linkExplanations = {},
        .quitWarningText = "Database up/download is still in progress...",
        .successText = "Success to up/download DB !",
        .resetNotSentText = "Reset request was not sent to VARO !!! Please reset VARO system manually.",
        .showSuccess = nullptr,
        .failureText = "Fail to up/download DB !\nSee Monitor dialog or trace file",
        .initialTotalBytes = &FirstBlockSize,
        .registerTemplates = &RegisterTemplates,
        .makeModem = &MakeModem,
        .sessions = {&RunIsdnSession, &RunTcpSession, &RunSerialSession, &RunSerialSession},
    };
    return tool;
}
