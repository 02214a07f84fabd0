/*
 * Exchanges m_value with the field as plain text, without converting or checking it.
 */
#include "ValueEntryDlg.h"

#include "resources/ResourceIds.h"

CValueEntryDlg::CValueEntryDlg(CWnd* parent) : CLabelledInputDlg(IDD_VALUE_ENTRY, parent) {}

void CValueEntryDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_STATION_NUMBER, m_value); }
