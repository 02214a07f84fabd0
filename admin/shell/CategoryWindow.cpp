#include "CategoryWindow.h"

#include "CaldraApp.h"
#include "MainFrame.h"

namespace {
int g_pageCallDepth = 0;
}  // namespace

void CCategoryWindow::OnClose() {
    CMDIChildWnd::OnClose();
    if (auto* frame = dynamic_cast<CMainFrame*>(GetMDIFrame())) frame->ReleaseCategoryWindow(this);
}

CPageCall::CPageCall() { ++g_pageCallDepth; }

CPageCall::~CPageCall() {
    if (--g_pageCallDepth > 0) return;
    if (CCaldraApp* app = GetApp())
        if (CMainFrame* frame = app->GetMainFrame()) frame->DisposeRetiredWindows();
}

bool CPageCall::InProgress() { return g_pageCallDepth > 0; }
