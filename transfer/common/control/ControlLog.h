#pragma once
// Where the control and file code of the transfer tools writes its log and trace lines:
// the session log and the trace file once the program installs them, nowhere before.
#include "core/CString.h"
#include "core/WinTypes.h"

using ControlLogSink = void (*)(const char* text);

// Installs the session log (shown to the operator) and the trace file writer; null drops.
void SetControlLogSinks(ControlLogSink log, ControlLogSink trace);

void ControlLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ControlTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "<head> xx xx .." with each byte as a blank and two lower-case hex digits, cut to one
// log line; the characters of an administration password show as "**".
CString ControlHexLine(const CString& head, const BYTE* bytes, int count);
