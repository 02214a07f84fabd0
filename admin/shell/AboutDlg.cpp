/*
 * Builds the About box from its template, adding no handlers.
 */
#include "AboutDlg.h"

#include "resources/ResourceIds.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
