/*
 * Gives the wizard's dialogs their common base, with a move that is posted as a message and so
 * runs only after the current handler returns.
 */
#include "TransferDialog.h"

namespace {
constexpr UINT WM_PLACE_WINDOW = WM_USER + 9;
}

CTransferDialog::CTransferDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {
    MapMessage(WM_PLACE_WINDOW, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        RECT client;
        GetClientRect(&client);
        MoveWindow(int(wParam), int(lParam), client.right, client.bottom);
        return 0;
    });
}

void CTransferDialog::PlaceWhenShown(int x, int y) { PostMessage(WM_PLACE_WINDOW, WPARAM(x), LPARAM(y)); }

