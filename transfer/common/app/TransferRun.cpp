/*
 * Prepares the state a run needs before the wizard loop starts: the current tool, the first step,
 * the trace file and the log sinks. The short overload gathers the folder and time and passes them
 * to the full one. The folder and stamp are kept here for later queries.
 */
#include "TransferRun.h"

#include <QDir>

#include "ProgramSteps.h"
#include "common/control/ControlLog.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"

namespace {
CString g_startFolder;
CString g_stamp;
}  // namespace

CString MakeTraceFileStamp(const std::tm& localTime) {
    // tm_mon counts from 0, hence the + 1: 5 March, 14:07 gives "03051407".
    return CString::Formatted("%02d%02d%02d%02d", localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour,
                              localTime.tm_min);
}

void BeginTransferRun(const TransferTool& tool, const CString& startFolder, const std::tm& localTime) {
    SetCurrentTool(tool);
    TransferRunning = 0;
    ProgramStep = STEP_SYSTEM_SELECT;
    g_startFolder = startFolder;
    g_stamp = MakeTraceFileStamp(localTime);
    // Without a start folder the trace goes where the system's "C:\" files go, never to
    // the root of the file system.
    TheTraceFile().Configure(tool.traceFileFormat, tool.traceLineFormat,
                             g_startFolder.IsEmpty() ? CString("C:") : g_startFolder, g_stamp);
    // Installed after Configure, so trace lines from the control code find the trace file already
    // set up.
    SetControlLogSinks(&LogStatus, &WriteTrace);
}

void BeginTransferRun(const TransferTool& tool) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const QString current = QDir::currentPath();
    // An empty folder marks the failure; the fallback is used for the trace alone, so
    // StartFolderKnown still gives 0.
    BeginTransferRun(tool, QDir(current).exists() ? CString(current) : CString(), local);
}

const CString& StartFolder() { return g_startFolder; }

int StartFolderKnown() { return g_startFolder.IsEmpty() ? 0 : 1; }

const CString& TraceFileStamp() { return g_stamp; }
