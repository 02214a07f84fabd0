#pragma once
// What tells Mertok and Pellan apart: their texts, their numbering of the models, their
// profile key, their files and their sessions. Each tool describes itself once (in its
// own folder) and the common wizard, progress and log code reads the description.
#include "TransferProfile.h"
#include "ControlFrame.h"
#include <memory>

#include "core/WinTypes.h"

class CWnd;
class CSessionContext;
class CTransferModem;
struct SessionSettings;

// The models both tools serve; each tool numbers them differently as SystemType.
enum class SystemModel { None, VaroM, VaroMX, VaroS };

// The sessions of one link kind; 0 until the link's session exists.
using SessionFunction = int (*)(CSessionContext& context);

struct TransferTool {
    ControlFrame::Tool id = ControlFrame::Tool::Mertok;
    const char* name = "";
    const char* registryKey = "";
    const char* captionSuffix = "";

    // Result report and the question after it.
    const char* rejectedText = "";   // result code 15
    const char* userAbortText = "";
    const char* againFinishedText = "";
    const char* againQuestionText = "";

    // Trace file: name from the start folder and the run's stamp, one stamped line per text.
    const char* traceFileFormat = "";
    const char* traceLineFormat = "";

    // SystemType value 0, 1, 2 in this tool.
    SystemModel systemTypes[3] = {};

    // Mertok moves a database in either direction and may reset the system after an
    // upload; Pellan sends an image in one direction.
    bool hasDirection = false;
    // Information/Connection Type as the user information step reads it when absent.
    int userInfoConnectionDefault = 0;

    // The file of a transfer.
    const ProfileText* fileSetting = nullptr;  // its default is refused on "&Next"
    const char* browseExtension = "";
    const char* browseInitialName = "";
    const char* browseFilter = "";
    // The user information step's address list (Mertok 1073, Pellan 1274).
    int addressComboId = 0;

    // The user information step's address label on a serial link.
    const char* serialAddressLabel = "";
    // Pellan explains the chosen link in its connection step; null in Mertok.
    const char* linkExplanations[4] = {};

    // The progress step.
    const char* quitWarningText = "";   // first line of the quit warning
    const char* successText = nullptr;  // end box after a sent transfer; null: showSuccess
    // Mertok: said after the success of an upload that was to reset the system when no
    // service end asking for the reset went out; null where a tool asks for none.
    const char* resetNotSentText = nullptr;
    void (*showSuccess)(CWnd* parent) = nullptr;
    const char* failureText = "";
    // The total bytes the progress step shows when it opens; false leaves the session
    // state as it was (Mertok: an unknown database range).
    bool (*initialTotalBytes)(const SessionSettings& settings, int& total) = nullptr;

    // Registers the tool's dialog templates.
    void (*registerTemplates)() = nullptr;
    // The modem call of a modem link; null while the tool has none.
    std::unique_ptr<CTransferModem> (*makeModem)() = nullptr;

    // Session of each ConnectionType (0 ISDN, 1 TCP, 2 serial, 3 modem).
    SessionFunction sessions[4] = {};
};

// The tool of this program, chosen once at start.
const TransferTool& CurrentTool();
void SetCurrentTool(const TransferTool& tool);
