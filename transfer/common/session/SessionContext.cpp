#include "SessionContext.h"

#include "core/MessageBox.h"

void CSessionContext::ShowRefusal(const char* text) const {
    RunOnGuiThread([text] { return AfxMessageBox(text, MB_OK); });
}

void CSessionContext::ShowRefusalAsEnd(const char* text) const {
    EndAlreadyReported = 1;
    ShowRefusal(text);
}
