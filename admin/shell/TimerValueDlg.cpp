/*
 * Exchanges the timer field with m_value as an integer, without a range check.
 */
#include "TimerValueDlg.h"

#include "resources/ResourceIds.h"

CTimerValueDlg::CTimerValueDlg(CWnd* parent) : CLabelledInputDlg(IDD_TIMER_VALUE, parent) {}

void CTimerValueDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_TIMER_VALUE, m_value); }
