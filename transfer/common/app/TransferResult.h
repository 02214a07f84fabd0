#pragma once
// The result step: the text of the last session's result code and the question whether
// another transfer follows.
#include <functional>

#include "TransferTool.h"

// The text of a result code in this tool, or null for a code without one.
const char* TransferResultText(const TransferTool& tool, int code);

// Reports SessionResult and runs the "Again" dialog (runAgain), whose buttons set the
// next step. After a confirmed quit of an ISDN transfer only the abort is reported.
void ShowTransferResult(const TransferTool& tool, const std::function<void()>& runAgain);
