/*
 * Builds the constant record that fits the shared transfer program to this tool: its texts,
 * registry key, file filter, supported models and hooks. The helpers in the unnamed namespace are
 * stored in the record as function pointers, so the shared code reaches this tool's modem,
 * templates and closing dialog without naming them. The sessions stand in order of connection
 * type: 0 is ISDN, 1 the LAN, and 2 and 3 share the serial session, which looks at the type
 * itself.
 */
#include "PellanTool.h"

#include "UpgradeWaitDlg.h"
#include "isdn/IsdnUpgrade.h"
#include "lan/TcpUpgrade.h"
#include "session/SerialUpgrade.h"
#include "common/modem/Modem.h"
#include "common/session/SessionState.h"
#include "common/wizard/TransferTemplates.h"

void RegisterPellanDialogTemplates();

namespace {
std::unique_ptr<CTransferModem> MakeModem() { return std::make_unique<CModem>(); }

// Reads the suffix back out of the finished record. The record's initializer takes this function's
// address without calling it, so the two do not recurse; calling it from that initializer would.
void RegisterTemplates() { RegisterTransferTemplates(PellanTool().captionSuffix, &RegisterPellanDialogTemplates); }

// Returns once the operator has closed the dialog, since DoModal blocks.
void ShowUpgradeWait(CWnd* parent) {
    CUpgradeWaitDlg wait(parent);
    wait.DoModal();
}

// The progress step counts the whole image, whose length the user information step read.
bool ImageLength(const SessionSettings&, int& total) {
    total = GetSessionProgress().progressTotal;
    return true;
}
}  // namespace

const TransferTool& PellanTool() {
    // Built on the first call and kept until the program ends, so references to it stay valid.
    // successText is null because showSuccess opens a dialog instead.
    static const TransferTool tool{
        .id = ControlFrame::Tool::Pellan,
        .name = "Pellan",
        .registryKey = "Remote SW Upgrade Applications",
        .captionSuffix = " - Upgrade VAROM/VAROMX/VAROS B.0Be",
        .rejectedText = "ERROR : Remote system rejected SW Upgrade !",
        .userAbortText = "ERROR : User has aborted software upgrade !",
        .againFinishedText = "SW Transferring has been finished !",
        .againQuestionText = "Do you want to upgrade another system ?",
        .traceFileFormat = "%s\\ZAvaviva_trace_%s.txt",
        .traceLineFormat = "[%02d:%02d:%02d.%-3d]%s\n",
        .systemTypes = {SystemModel::VaroM, SystemModel::VaroS, SystemModel::VaroMX},
        .hasDirection = false,
        .userInfoConnectionDefault = 0,
        .fileSetting = &TransferProfile::BinFileName,
        .browseExtension = "BIN",
        .browseInitialName = "*.BIN",
        .browseFilter = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||",
        .addressComboId = 1274,
        .serialAddressLabel = "Serial Port No. :",
        .linkExplanations =
            {
                "You Selected ISDN Connection \nYour PC must have ISDN card.\n Or, you can't progress this work",
                "You Selected FTP Connection \nYour PC must have LAN card. \n Or, you can't progress this work",
                "You Selected Serial Connection.  \nYour PC must have free COM port. \n"
                " Or, you can't progress this work. \n",
                "You Selected MODEM Connection.  \nYour PC must have a MODEM.\n Or, you can't progress this work.\n",
            },
        .quitWarningText = "Software upgrade is still in progress...",
        .successText = nullptr,
        .showSuccess = &ShowUpgradeWait,
        .failureText = "Fail to upgrade MP S/W !\nSee Monitor dialog or trace file",
        .initialTotalBytes = &ImageLength,
        .registerTemplates = &RegisterTemplates,
        .makeModem = &MakeModem,
        .sessions = {&RunIsdnUpgrade, &RunTcpUpgrade, &RunSerialUpgrade, &RunSerialUpgrade},
    };
    return tool;
}
