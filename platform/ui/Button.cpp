/*
 * Passes check state and run-time creation to the control factory, whose helpers take a missing or
 * foreign widget as unchecked.
 */
#include "Button.h"

#include "ControlFactory.h"

int CButton::GetCheck() const { return int(platform::detail::ButtonCheck(m_widget)); }

void CButton::SetCheck(int check) { platform::detail::SetButtonCheck(m_widget, UINT(check)); }

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return platform::detail::CreateRuntimeControl(*this, platform::CtlKind::PushButton, text, style, rect, parent, id);
}
