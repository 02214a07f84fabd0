#pragma once
// The base of every programming page (C100Page ... C451Page). The category sheet sets
// the page's PGM number and adds it; the first display of the page posts
// WM_PAGE_READY to the sheet, which checks its gates and calls RequestData; each reply
// for the page reaches OnReceiveData through the main frame; Apply calls ApplyData.
// What the page uses of the shell comes from the services its sheet hands it.
// docs/programming-pages.md shows how to write a page on it.
#include "LogonState.h"
#include "PageHelpers.h"
#include "PageServices.h"
#include "ReplyBuffer.h"
#include "Validators.h"
#include "ProgrammingPage.h"
#include "core/Collections.h"
#include "ui/PropertyPage.h"

class CPropertyBasePage : public CPropertyPage, public ProgrammingPage {
public:
    // For the pages' own default constructors, which pass their template.
    explicit CPropertyBasePage(UINT templateId);
    CPropertyBasePage();

    void SetPgmNumber(int n) override { m_pgmNumber = n; }
    int GetPgmNumber() const override { return m_pgmNumber; }
    void SetReceived(int received) override { m_received = received; }
    void SetServices(IPageServices& services) override { m_services = &services; }

    // Opens the wait window; a page sends its read(s) after calling this.
    int RequestData() override;
    // Checks the controls and sends the write(s); the base has nothing to write.
    int ApplyData() override { return TRUE; }
    // Reads one reply from the reply buffer; the base reads nothing.
    int OnReceiveData() override { return TRUE; }

    int m_pgmNumber = 0;
    // The dial characters this page's digit fields refuse (CheckDigits); by default
    // every one but 0 to 9.
    CStringArray m_refusedDigits;
    int m_received = 0;

    // The control of that id as its class; null when the page has none of that class.
    template <class Control>
    Control* GetControl(int id) const {
        return dynamic_cast<Control*>(GetDlgItem(id));
    }

    // A reply has filled the page's item (m_received only says one was awaited).
    bool IsFilled() const { return m_filled; }

    // A dialog opened from a reply (OpenDialogFromReply), from the post until
    // OnReplyDialog has returned: a reply then must neither change what the dialog
    // shows nor open another, so OnReceiveData ignores it.
    bool IsReplyDialogPending() const { return m_replyDialogPending; }

protected:
    // What the sheet handed the page; a page is used only once it has them.
    IPageServices& Services() const { return *m_services; }
    // The reply being handed to the page.
    ReplyBuffer& Reply() const { return m_services->Reply(); }
    // What the log-on learnt of the connected system.
    CLogonState& Logon() const { return m_services->Logon(); }
    // Opens the modeless wait window before a read; 0 when one is already open.
    int BeginRequest() { return m_services->BeginRequest(); }
    // Which of the page's reads a reply answers. The sheet clears it before every RequestData.
    int GetSubRequest() const { return m_services->GetSubRequest(); }
    void SetSubRequest(int n) { m_services->SetSubRequest(n); }
    void ClearSubRequest() { m_services->SetSubRequest(0); }
    // The rack slots of the connected model: 12, 27 or 54.
    int GetRackSlotCount() const { return GetModelCapacity(Logon().GetSystemCategory()).rackSlotReplies; }

    // Called by OnReceiveData once a reply has filled the item.
    void MarkFilled() { m_filled = true; }
    // For a page whose Apply writes back the whole item it read: until a reply has
    // filled it, the write would send made-up values over the system's own, so it is
    // refused with a message and nothing is sent.
    bool CheckFilled() const;

    // A modal dialog opened from a reply. OnReceiveData runs inside the reply's handling:
    // a write sent from there while replies are still due is refused, and a modal loop
    // there lets later replies re-enter OnReceiveData. So OnReceiveData keeps what the
    // dialog needs and calls this; once no reply is due it posts WM_PAGE_REPLY_DIALOG,
    // and OnReplyDialog(dialog) runs from the event loop, where the dialog's write can
    // wait for its answer. While replies are still due it posts nothing: a page whose
    // dialog takes several replies calls it from each. Returns whether it posted.
    bool OpenDialogFromReply(int dialog);
    // Opens the page's dialog of that number, and writes what it collected on IDOK.
    virtual void OnReplyDialog(int /*dialog*/) {}

    // A page that overrides this calls it first, so that its data are asked for once
    // its controls exist.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    IPageServices* m_services = nullptr;
    bool m_filled = false;
    bool m_replyDialogPending = false;
};

// The whole-item rule's refusal.
inline constexpr const char* kReadFirstMessage = "Read the data from the VARO System first.";
