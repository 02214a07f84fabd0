#include "TraceDlg.h"

#include <QDir>
#include <QFile>
#include <memory>

#include "core/MessageBox.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "engine/SabrelText.h"
#include "text/LanguageKeys.h"

namespace {
// The one trace window of the process; reader threads find it here.
std::mutex g_instanceMutex;
CTraceDlg* g_instance = nullptr;

constexpr UINT SC_CLOSE_COMMAND = 0xF060;
}  // namespace

CTraceDlg::CTraceDlg(CProtocolEngine* engine) : m_pEngine(engine) {
    std::lock_guard lock(g_instanceMutex);
    g_instance = this;
}

CTraceDlg::~CTraceDlg() {
    {
        std::lock_guard lock(g_instanceMutex);
        if (g_instance == this) g_instance = nullptr;
    }
    if (m_hWnd) DestroyWindow();
}

BOOL CTraceDlg::Create(CWnd*) {
    CreateHandle();
    m_shown = false;
    return TRUE;
}

BOOL CTraceDlg::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    WriteTracePacketFile(kDestroyFileName);
    DestroyHandle();
    return TRUE;
}

void CTraceDlg::Show(bool show) { m_shown = show; }

void CTraceDlg::QueueLine(CString line) {
    HWND target = nullptr;
    {
        std::lock_guard lock(g_instanceMutex);
        if (g_instance) target = g_instance->GetSafeHwnd();
    }
    if (target) PostOwnedMessage(target, WM_TRACE_ADD_LINE, 0, std::make_unique<CString>(std::move(line)));
}

LRESULT CTraceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TRACE_ADD_LINE) {
        // A queued line carries its own copy in lParam; a sent one points at its text in wParam.
        std::unique_ptr<CString> owned(reinterpret_cast<CString*>(lParam));
        return OnAddLine(owned ? reinterpret_cast<WPARAM>(owned->c_str()) : wParam, 0);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CTraceDlg::OnAddLine(WPARAM text, LPARAM) {
    m_lines.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    m_scrollPos = int(m_lines.size());
    return 0;
}

void CTraceDlg::OnClear() {
    m_lines.clear();
    m_scrollPos = 0;
}

void CTraceDlg::OnClose() {
    Show(false);
    if (m_pEngine) m_pEngine->SetTraceShown(0);
    WriteTracePacketFile(kCloseFileName);
}

void CTraceDlg::OnSysCommand(UINT id, LPARAM) {
    if ((id & 0xFFF0) != SC_CLOSE_COMMAND) return;
    Show(false);
    if (m_pEngine) m_pEngine->SetTraceShown(0);
}

bool CTraceDlg::WriteTracePacketFile(const char* fileName) const {
    QFile file(QDir::current().filePath(QString::fromUtf8(fileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AfxMessageBox(SabrelText(langkey::ErrorCannotOpenFile));
        return false;
    }
    std::string text;
    for (const CString& line : m_lines) {
        text += line.str();
        text += "\r\n";
    }
    file.write(text.data(), qint64(text.size()));
    file.flush();
    return true;
}
