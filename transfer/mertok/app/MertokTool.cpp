#include "MertokTool.h"

const TransferTool& MertokTool() {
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
        .serialAddressLabel = "Destination No. :",
        .linkExplanations = {},
        .quitWarningText = "Database up/download is still in progress...",
        .successText = "Success to up/download DB !",
        .showSuccess = nullptr,
        .failureText = "Fail to up/download DB !\nSee Monitor dialog or trace file",
        // The sessions of each link come with their links.
        .sessions = {},
    };
    return tool;
}
