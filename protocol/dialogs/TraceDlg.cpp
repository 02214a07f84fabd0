/*
 * Collects trace lines in a window and writes them to a file when the window is closed or
 * destroyed. Other threads hand in lines through QueueLine, which finds the window through
 * g_instance under a mutex and posts a message to it. The message handler passes the text to
 * OnAddLine, which keeps it in m_lines for the file and adds it to the list box for the screen.
 * Closing only hides the window, so lines keep arriving until it is destroyed.
 */
#include "TraceDlg.h"

#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <mutex>

#include "core/FileToWrite.h"
#include "core/MessageBox.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/ProtocolMessages.h"
#include "engine/SabrelText.h"
#include "text/LanguageKeys.h"
#include "ui/DialogTemplate.h"
#include "ui/ListBox.h"

namespace {
// The one trace window of the process; reader threads find it here.
std::mutex g_instanceMutex;
// Guarded by g_instanceMutex. The constructor sets it and the destructor clears it.
CTraceDlg* g_instance = nullptr;

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_TRACE, "Packet Trace", 0, 0,
             {ListBox(CTraceDlg::IDC_TRACE_LIST, WS_VSCROLL | WS_HSCROLL).Size(260, 180),
              Button(CTraceDlg::IDC_TRACE_CLEAR, "Clear"), Button(CTraceDlg::IDC_TRACE_CLOSE, "Close")}});
    });
}
}  // namespace

CTraceDlg::CTraceDlg(std::function<void()> onHidden) : CDialog(IDD_SABREL_TRACE), m_onHidden(std::move(onHidden)) {
    RegisterTemplate();
    MapMessage(WM_TRACE_ADD_LINE, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        // A queued line carries its own copy in lParam; a sent one points at its text in wParam.
        std::unique_ptr<CString> owned(reinterpret_cast<CString*>(lParam));
        // The owned copy is freed when the handler returns. That is early enough, because
        // OnAddLine copies the text into m_lines.
        return OnAddLine(owned ? reinterpret_cast<WPARAM>(owned->c_str()) : wParam, 0);
    });
    MapClicked(IDC_TRACE_CLEAR, [this] { OnClear(); });
    MapClicked(IDC_TRACE_CLOSE, [this] { OnClose(); });
    std::lock_guard lock(g_instanceMutex);
    g_instance = this;
}

// The pointer is cleared first, so that QueueLine finds no window while this one goes down. The
// comparison leaves the pointer alone if a later dialog has taken it over.
CTraceDlg::~CTraceDlg() {
    {
        std::lock_guard lock(g_instanceMutex);
        if (g_instance == this) g_instance = nullptr;
    }
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTraceDlg::Create(CWnd* owner) { return CDialog::Create(IDD_SABREL_TRACE, owner); }

BOOL CTraceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(SabrelText(langkey::TitleTraceDlg));
    SetDlgItemText(IDC_TRACE_CLEAR, SabrelText(langkey::TraceDlgClear));
    SetDlgItemText(IDC_TRACE_CLOSE, SabrelText(langkey::TraceDlgClose));
    return TRUE;
}

// The file is written while the window still exists. A second call finds no handle and returns
// FALSE, so the file is not written twice.
BOOL CTraceDlg::DestroyWindow() {
    if (!GetSafeHwnd()) return FALSE;
    WriteTracePacketFile(kDestroyFileName);
    return CDialog::DestroyWindow();
}

void CTraceDlg::Show(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) ScrollToEnd();
}

bool CTraceDlg::IsShown() const { return GetSafeHwnd() && IsWindowVisible(); }

// Can be called from any thread. The lock covers just the lookup of the handle, and the post
// happens after its release. With no trace window the line is dropped.
void CTraceDlg::QueueLine(CString line) {
    HWND target = nullptr;
    {
        std::lock_guard lock(g_instanceMutex);
        if (g_instance) target = g_instance->GetSafeHwnd();
    }
    if (target) PostOwnedMessage(target, WM_TRACE_ADD_LINE, 0, std::make_unique<CString>(std::move(line)));
}

LRESULT CTraceDlg::OnAddLine(WPARAM text, LPARAM) {
    // A null text is recorded as an empty line. The line is stored before the list box is looked
    // up, so it reaches the file even without that control.
    m_lines.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TRACE_LIST));
    if (!list) return 0;
    list->AddString(m_lines.back().c_str());
    m_scrollPos = list->GetCount();
    // A scroll lays the whole list out, which costs far more than the line: a hidden
    // window scrolls when it is shown, a shown one once for the lines that come together.
    if (IsShown()) ScheduleScroll();
    return 0;
}

void CTraceDlg::ScrollToEnd() {
    // m_scrollPos is the number of rows, so with 40 lines the top index asked for is 39, the last
    // row. At 0 there is nothing to scroll to.
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TRACE_LIST)))
        if (m_scrollPos > 0) list->SetTopIndex(m_scrollPos - 1);
}

void CTraceDlg::ScheduleScroll() {
    // The flag lets one pending timer serve a whole burst: if 50 lines arrive before the event
    // loop gets to the timer, the list scrolls once. The widget is the timer's context, so Qt
    // drops the call if the widget is destroyed first.
    if (m_scrollScheduled || !GetWidget()) return;
    m_scrollScheduled = true;
    QTimer::singleShot(0, GetWidget(), [this] {
        m_scrollScheduled = false;
        ScrollToEnd();
    });
}

void CTraceDlg::OnClear() {
    m_lines.clear();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TRACE_LIST));
    if (!list) return;
    list->ResetContent();
    m_scrollPos = 0;
    list->SetTopIndex(0);
}

// Tells the owner through m_onHidden that the user has put the window away. Show(false) does not
// send this notice.
void CTraceDlg::Hide() {
    ShowWindow(SW_HIDE);
    if (m_onHidden) m_onHidden();
}

void CTraceDlg::OnClose() {
    Hide();
    WriteTracePacketFile(kCloseFileName);
}

void CTraceDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0xF063 still counts as SC_CLOSE, 0xF060. Unlike the Close button, this way out writes no
    // file.
    if ((id & 0xFFF0) == SC_CLOSE) Hide();
    else CDialog::OnSysCommand(id, lParam);
}

// Enter and Escape would end the dialog; for this window they only hide it.
void CTraceDlg::OnOK() { Hide(); }
void CTraceDlg::OnCancel() { Hide(); }

std::vector<CString> CTraceDlg::GetLines() const { return m_lines; }

bool CTraceDlg::WriteTracePacketFile(const char* fileName) const {
    // The file name is resolved against the current directory at the time of the call, not the
    // program's own folder.
    const QByteArray path = QDir::current().filePath(QString::fromUtf8(fileName)).toLocal8Bit();
    platform::FileToWrite opened = platform::OpenFileToWrite(path.constData(), platform::WriteMode::Empty, 0666);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.TakeStream("w"), &std::fclose);
    if (!file) {
        if (opened.outcome == platform::FileOpening::Refused)
            std::fprintf(stderr, "Trace file not used, nothing is written to it: %s\n", opened.problem.c_str());
        AfxMessageBox(SabrelText(langkey::ErrorCannotOpenFile));
        return false;
    }
    // The text is built in full and written in one call. Lines A and B become A, CR LF, B, CR LF,
    // so the last line is also terminated.
    std::string text;
    for (const CString& line : m_lines) {
        text += line.str();
        text += "\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fflush(file.get());
    return true;
}
