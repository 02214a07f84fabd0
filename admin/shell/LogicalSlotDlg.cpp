/*
 * Ties the dialog's single entry field to an integer, in both directions.
 */
#include "LogicalSlotDlg.h"

#include "resources/ResourceIds.h"

CLogicalSlotDlg::CLogicalSlotDlg(CWnd* parent) : CLabelledInputDlg(IDD_LOGICAL_SLOT, parent) {}

void CLogicalSlotDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_LOGICAL_SLOT, m_value); }
