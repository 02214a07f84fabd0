#include "CategoryWindow.h"

#include "MainFrame.h"

void CCategoryWindow::OnClose() {
    CMDIChildWnd::OnClose();
    if (auto* frame = dynamic_cast<CMainFrame*>(GetMDIFrame())) frame->ReleaseCategoryWindow(this);
}
