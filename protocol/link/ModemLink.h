#pragma once
// LinkKind 3: dials the newest number of the modem history and carries frames over a
// serial link ("COM port") running on the call's serial device.
#include <memory>

#include "core/CString.h"
#include "link/Link.h"
#include "link/LinkProfile.h"

class CModem;
class CSerialLink;

class CModemLink : public CLink {
public:
    static constexpr const char* kHistorySection = LinkProfile::kModemSection;

    CModemLink(CLinkManager* owner, CWinApp* app);
    ~CModemLink() override;

    int Open() override { return Connect(); }
    void Close() override { Disconnect(); }
    int Send(const BYTE* bytes, int count) override;
    int IsConnected() override { return m_connected; }
    int Setting() override;
    bool IsSourceOf(const CLink* source) const override;

    int Connect();
    int Dial(const CString& number);
    void Disconnect();
    void SetConnected(int connected) { m_connected = connected ? 1 : 0; }
    CModem* GetModem() const { return m_modem.get(); }
    CSerialLink& GetSerialLink() const { return *m_serial; }

private:
    void OnLineDown();

    CLinkManager* m_pOwner;
    CWinApp* m_pApp;
    std::unique_ptr<CSerialLink> m_serial;
    std::unique_ptr<CModem> m_modem;
    int m_connected = 0;
};
