#pragma once
// What a run of a transfer tool sets up before its first step: the tool, the start
// folder that holds the trace file, and the stamp that tells one run's trace from another.
#include <ctime>

#include "TransferTool.h"
#include "core/CString.h"

// "%02d%02d%02d%02d" of month (1 to 12), day, hour and minute of a local time.
CString MakeTraceFileStamp(const std::tm& localTime);

// Sets the tool, clears the step and the running flag, takes the start folder (empty
// when it could not be read) and the stamp, and points the trace file and the control
// code's log at the session log.
void BeginTransferRun(const TransferTool& tool, const CString& startFolder, const std::tm& localTime);
// The same with the current folder and the local time now.
void BeginTransferRun(const TransferTool& tool);

const CString& StartFolder();
// 1 when the start folder could be read; the ISDN trace folder depends on it.
int StartFolderKnown();
const CString& TraceFileStamp();
