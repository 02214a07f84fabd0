#include "CategoryWindow.h"


namespace {
int g_pageCallDepth = 0;
std::function<void()>& OutermostCallEnded() {
    static std::function<void()> ended;
    return ended;
}
}  // namespace

void CCategoryWindow::OnClose() {
    CMDIChildWnd::OnClose();
    // The owner may let go of this window at once: nothing of it is used after the call.
    if (auto closed = m_closed) closed(this);
}

CPageCall::CPageCall() { ++g_pageCallDepth; }

CPageCall::~CPageCall() {
    if (--g_pageCallDepth > 0) return;
    if (auto ended = OutermostCallEnded()) ended();
}

bool CPageCall::InProgress() { return g_pageCallDepth > 0; }

void CPageCall::SetOutermostCallEnded(std::function<void()> ended) { OutermostCallEnded() = std::move(ended); }
