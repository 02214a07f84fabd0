#include "IsdnLink.h"

#include <cerrno>
#include <vector>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "engine/SabrelText.h"
#include "isdn/IsdnBlockTransfer.h"
#include "isdn/IsdnSession.h"
#include "link/LinkManager.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"

namespace {
const bool registered = RegisterLinkKind(kLinkIsdn, [](CLinkManager& owner, CWinApp* app) -> std::unique_ptr<CLink> {
    return std::make_unique<CIsdnLink>(&owner, app);
});
}  // namespace

CIsdnLink::CIsdnLink(CLinkManager* owner, CWinApp* app)
    : m_pOwner(owner),
      m_pApp(app),
      m_session(std::make_unique<CIsdnSession>()),
      m_transfer(std::make_unique<CIsdnBlockTransfer>(*m_session)) {}

CIsdnLink::~CIsdnLink() { Disconnect(); }

int CIsdnLink::Connect() {
    const CString number = LinkProfile::ReadNewest(m_pApp, LinkProfile::kIsdnSection);
    if (number.IsEmpty()) {
        AfxMessageBox(SabrelText(langkey::ErrorIsdnNumberNotExist));
        return 0;
    }
    if (m_connected) {
        AfxMessageBox(SabrelText(langkey::ErrorIsdnAlreadyConnect));
        return 0;
    }
    errno = 0;
    if (m_session->OpenIsdnSession(number) != ISDN_OPEN_OK) {
        // The session's own code is in its protocol file; the operator sees the system's.
        const int error = errno;
        CString text = SabrelText(langkey::ErrorFailedErrorCode);
        text.AppendFormat("%d)", error);
        AfxMessageBox(text);
        m_connected = 0;
        return 0;
    }
    m_connected = 1;
    if (!m_receiveThread.Start([this] { ReceiveThreadProc(); })) {
        m_connected = 0;
        m_session->CloseIsdnSession();
        return 0;
    }
    return 1;
}

int CIsdnLink::Disconnect() {
    // The thread leaves the session at its next poll; only then is the session closed
    // under it.
    m_connected = 0;
    m_receiveThread.Join();
    return m_session->CloseIsdnSession();
}

int CIsdnLink::Send(const BYTE* bytes, int count) {
    if (m_transfer->WriteISDNBlock(bytes, count) >= 0) return 1;
    AfxMessageBox(SabrelText(langkey::ErrorCannotSendDataToIsdn));
    return 0;
}

int CIsdnLink::Setting() {
    RunLinkSettingsDialog(kLinkIsdn, m_pApp, *this);
    return 1;
}

void CIsdnLink::ReceiveThreadProc() {
    std::vector<BYTE> buffer(std::size_t(kReceiveBufferSize) + 1);
    bool lostReported = false;
    try {
        while (m_connected) {
            // Wakes early when the driver has a message; never spins.
            m_session->Capi().WaitForMessage(kPollMs);
            for (;;) {
                const int n = m_transfer->ReadISDNBlock(buffer.data(), int(buffer.size()));
                if (n > 0) {
                    if (m_pOwner) m_pOwner->OnIsdnReceive(this, buffer.data(), n);
                    continue;
                }
                if (n == ISDN_BLOCK_LINE_LOST && !lostReported && m_pOwner) m_pOwner->OnLineLost(this);
                lostReported = n == ISDN_BLOCK_LINE_LOST;
                break;
            }
        }
    } catch (...) {
        // A failure inside ends the thread quietly; the link stays until it is closed.
    }
}
