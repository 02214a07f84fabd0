/*
 * Builds a window from a dialog template and runs it modally through DoModal or modelessly through
 * Create. Both go through BuildWindow and then OnInitDialog, which fills the controls with
 * UpdateData(FALSE); OnOK reads them back with UpdateData(TRUE) and ends the dialog only when no
 * check failed. m_nModalResult is -1 until EndDialog stores a result, and DoModal tests it to
 * decide whether the dialog still has to run.
 */
#include "Dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "ControlFactory.h"
#include "DialogTemplate.h"
#include "HostWidgets.h"
#include "ModalHooks.h"
#include "core/WinApp.h"

using namespace platform::detail;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate) { m_pParentWnd = pParentWnd; }

CDialog::~CDialog() { ReleaseWidget(); }

const platform::DialogTemplate* CDialog::GetTemplate() const { return platform::FindDialogTemplate(m_nIDTemplate); }

bool CDialog::BuildWindow(QWidget* host) {
    const platform::DialogTemplate* t = GetTemplate();
    if (!t || !host) return false;
    AttachWidget(host, true);
    CreateHandle();
    m_ending = false;
    // Clears the result of an earlier run, so the same object can be used again.
    m_nModalResult = -1;
    if (!(t->style & platform::DS_CHILD_PAGE)) host->setWindowTitle(QString::fromStdString(t->caption));
    BuildTemplate(*this, host, *t);
    // Comes after BuildTemplate so that the host already has its controls when the hook is
    // installed.
    InstallKeyHook(host, this);
    return true;
}

int CDialog::DoModal() {
    if (m_hWnd || GetWidget()) return -1;
    if (!GetTemplate()) return -1;
    auto* host = new DialogHost(this, OwnerWidget(m_pParentWnd));
    host->setWindowModality(Qt::ApplicationModal);
    if (!BuildWindow(host)) {
        // BuildWindow fails only before it attaches the host, so the host still belongs to this
        // function.
        delete host;
        return -1;
    }
    m_bModal = true;
    OnInitDialog();
    int result = m_nModalResult;
    // OnInitDialog may have ended the dialog already; it is then never shown and its result is
    // returned.
    if (result == -1 && GetWidget()) {
        host->adjustSize();
        CenterWindow();
        ModalStarting(*this, m_nIDTemplate);
        // Tested again because ModalStarting receives the dialog and may end it; exec would then
        // wait for an end that has already happened.
        if (m_nModalResult == -1) host->exec();
        result = m_nModalResult;
    }
    // Also reached when OnInitDialog ended the dialog, in which case ModalStarting was not called.
    ModalEnded(*this, m_nIDTemplate, result);
    m_bModal = false;
    host->Detach();
    ReleaseWidget();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (m_hWnd || GetWidget()) return FALSE;
    // Stored first, because GetTemplate looks the template up by this member.
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    const platform::DialogTemplate* t = GetTemplate();
    if (!t) return FALSE;
    QWidget* host = nullptr;
    auto* parentUi = dynamic_cast<CUiWnd*>(pParentWnd);
    // A child page without a parent widget falls through to a top-level host.
    if ((t->style & platform::DS_CHILD_PAGE) && parentUi && parentUi->GetWidget()) {
        host = new QWidget;
        host->setAutoFillBackground(true);
    } else {
        host = new DialogHost(this, OwnerWidget(pParentWnd));
    }
    if (!BuildWindow(host)) {
        delete host;
        return FALSE;
    }
    if (t->style & platform::DS_CHILD_PAGE && parentUi && parentUi->GetWidget()) parentUi->AdoptChild(host);
    OnInitDialog();
    // The widget is checked again before host is used, because OnInitDialog may have destroyed the
    // window.
    if (GetWidget() && !host->isWindow()) host->show();
    if (GetWidget() && host->isWindow()) {
        host->adjustSize();
        if (t->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    }
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (auto* host = dynamic_cast<DialogHost*>(GetWidget())) host->Detach();
    return CUiWnd::DestroyWindow();
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_bModal) m_ending = true;
    EndHost(GetWidget(), m_bModal, nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // On a failed check the dialog stays open, with the focus on the refused control.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { OnCancel(); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The base class goes first, so a handler that takes the command replaces the default OK or
    // Cancel. The low word of wParam is the control id, the high word the notification.
    if (CUiWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(DWORD(wParam)) != BN_CLICKED) return FALSE;
    switch (LOWORD(DWORD(wParam))) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) control->SetFocus();
}

void CDialog::SetDefID(UINT id) {
    CWnd* control = GetDlgItem(int(id));
    if (auto* button = qobject_cast<QPushButton*>(control ? control->GetWidget() : nullptr)) button->setDefault(true);
}

void CDialog::MapDialogRect(RECT* rect) const {
    if (!rect) return;
    // At the default units, 10 across becomes 15 pixels and 10 down 17.5, rounded to 18.
    DialogUnits du = UnitsFor(GetWidget());
    *rect = RECT{du.X(rect->left), du.Y(rect->top), du.X(rect->right), du.Y(rect->bottom)};
}
