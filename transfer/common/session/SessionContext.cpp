#include "SessionContext.h"

#include "SessionLog.h"
#include "core/MessageBox.h"

void CSessionContext::ShowRefusal(const char* text) const {
    RunOnGuiThread([text] { return AfxMessageBox(text, MB_OK); });
}

void CSessionContext::ShowRefusalAsEnd(const char* text) const {
    EndAlreadyReported = 1;
    // The box is all the operator is told of this end; the trace keeps the same words.
    LogStatus(text);
    ShowRefusal(text);
}
