#include "ModemLink.h"

#include <cerrno>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "engine/SabrelText.h"
#include "link/LinkManager.h"
#include "link/Modem.h"
#include "link/SerialLink.h"
#include "text/LanguageKeys.h"

namespace {
const bool registered = RegisterLinkKind(kLinkModem, [](CLinkManager& owner, CWinApp* app) -> std::unique_ptr<CLink> {
    return std::make_unique<CModemLink>(&owner, app);
});
}  // namespace

CModemLink::CModemLink(CLinkManager* owner, CWinApp* app)
    : m_pOwner(owner), m_pApp(app),
      m_serial(std::make_unique<CSerialLink>(app, owner, CSerialLink::kModemLinkName)) {}

CModemLink::~CModemLink() {
    m_serial->Close();
    m_modem.reset();
}

bool CModemLink::IsSourceOf(const CLink* source) const { return source == this || source == m_serial.get(); }

int CModemLink::Send(const BYTE* bytes, int count) { return m_serial->Write(bytes, count); }

int CModemLink::Connect() {
    const CString number = LinkProfile::ReadNewest(m_pApp, kHistorySection);
    if (number.IsEmpty()) {
        AfxMessageBox(SabrelText(langkey::ErrorModemPhoneNotExist));
        return 0;
    }
    if (m_connected) {
        AfxMessageBox(SabrelText(langkey::ErrorModemAlreadyConnect));
        return 0;
    }
    // The modem holds 83 characters; a longer number is never cut or copied past that.
    if (number.GetLength() > CModem::kNumberChars) {
        AfxMessageBox(CString::Formatted("The phone number is longer than %d characters.", CModem::kNumberChars));
        return 0;
    }
    errno = 0;
    if (Dial(number)) {
        m_connected = 1;
        return 1;
    }
    const int error = errno;
    AfxMessageBox(SabrelText(langkey::ErrorFailedErrorCode) + CString::Formatted("%d)", error));
    m_connected = 0;
    return 0;
}

int CModemLink::Dial(const CString& number) {
    CWnd* mainWnd = m_pApp ? m_pApp->m_pMainWnd : nullptr;
    m_modem.reset();
    m_modem = std::make_unique<CModem>(mainWnd);
    m_modem->SetLineDownHandler([this] { OnLineDown(); });
    if (!m_modem->Dial(number)) {
        // A dial that gave up (its wait ran out, say) must not leave the modem dialing.
        if (m_modem->HasCall()) m_modem->HangUp(0);
        return 0;
    }
    if (!m_serial->Open(m_modem->TakeCommHandle())) {
        // Without a working line the call is of no use: hang up and fail the connect.
        m_modem->HangUp(0);
        return 0;
    }
    return 1;
}

// The call went down (carrier lost, line closed): stop using its line before it is
// released, and count as not connected, so the next request reports the lost line.
void CModemLink::OnLineDown() {
    m_connected = 0;
    m_serial->Close();
}

void CModemLink::Disconnect() {
    m_connected = 0;
    m_serial->Close();
    if (m_modem && m_modem->HasCall()) m_modem->Close();
}

int CModemLink::Setting() {
    RunLinkSettingsDialog(kLinkModem, m_pApp, *this);
    return 1;
}
