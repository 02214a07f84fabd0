#pragma once
// What the shell asks of a programming page: the page base implements it, so the
// main frame and the category sheets drive every page the same way.
#include "ui/UiTypes.h"

class IPageServices;

// Posted by a page's first initialisation to its sheet, which then loads the page;
// wParam and lParam 0.
inline constexpr UINT WM_PAGE_READY = WM_USER + 0x200;
// Posted by a page to itself to open a modal dialog from a reply
// (CPropertyBasePage::OpenDialogFromReply); wParam the page's own dialog number.
inline constexpr UINT WM_PAGE_REPLY_DIALOG = WM_USER + 0x201;

class ProgrammingPage {
public:
    virtual ~ProgrammingPage() = default;

    // Set by the sheet when it adds the page.
    virtual void SetPgmNumber(int pgm) = 0;
    // What the page may use of the shell; a page that uses nothing ignores it.
    virtual void SetServices(IPageServices& /*services*/) {}
    virtual int GetPgmNumber() const = 0;
    // Set by the sheet after RequestData and by the main frame before each OnReceiveData.
    virtual void SetReceived(int received) = 0;
    // Sends the page's read request(s).
    virtual int RequestData() = 0;
    // Checks the controls and sends the write request(s).
    virtual int ApplyData() = 0;
    // Reads one reply from the reply buffer of its services into the controls.
    virtual int OnReceiveData() = 0;
};
