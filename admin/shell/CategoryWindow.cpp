#include "CategoryWindow.h"

#include "core/WinApp.h"
#include "ui/MDIFrameWnd.h"

namespace {
int g_pageCallDepth = 0;
}  // namespace

void CCategoryWindow::OnClose() {
    CMDIChildWnd::OnClose();
    if (auto* owner = dynamic_cast<ICategoryWindowOwner*>(GetMDIFrame())) owner->ReleaseCategoryWindow(this);
}

CPageCall::CPageCall() { ++g_pageCallDepth; }

CPageCall::~CPageCall() {
    if (--g_pageCallDepth > 0) return;
    if (auto* owner = dynamic_cast<ICategoryWindowOwner*>(AfxGetMainWnd())) owner->DisposeRetiredWindows();
}

bool CPageCall::InProgress() { return g_pageCallDepth > 0; }
