#pragma once
// The data-modem call of a modem link: Dial places it through the telephony library and
// waits, on the user-interface thread, until it connects or ends; the session then
// talks over the call's serial line (ComHandle). LineCallback keeps ModemLineUp and
// ModemCallPending up to date and records the call's progress in the session log.
//
// The call itself (devices, line, call parameters, the serial device) is placed as the
// protocol library's modem places it (TapiCall); the two differ in the wait for the call
// (WaitForCall), the hang-up (HangUp: Pellan drops and closes first) and the callback,
// which here keeps the program-wide flags and records to the session log.
//
// The test programs also load the protocol library, whose modem call has the same
// names; the inline namespace keeps the two apart when they are linked together.
#include <vector>

#include "common/session/TransferModem.h"
#include "core/CString.h"
#include "core/Wnd.h"
#include "tapi/Tapi.h"

inline namespace transfer_tools {

class CModem : public CCmdTarget, public CTransferModem {
public:
    // The number field holds 84 characters with its terminating NUL.
    static constexpr int kNumberField = 84;
    static constexpr HLINE kNoLine = 0xFFFFFFFF;
    // How long a dial waits for the call: Mertok 60 seconds, Pellan 300 rounds of 100 ms.
    static constexpr int kMertokWaitSeconds = 60;
    static constexpr int kPellanWaitRounds = 300;
    static constexpr int kWaitStepMs = 100;

    CModem();
    ~CModem() override;
    CModem(const CModem&) = delete;
    CModem& operator=(const CModem&) = delete;

    // 1 connected, 0 failed. A number longer than the field is refused without dialling.
    int Dial(const char* number) override;
    // 0 connected; -5 no modem chosen; -1 the library did not initialise; -2 no call.
    int Open();
    // 0 released (also when there was nothing to release); -1 drop, -2 line close,
    // -3 shut-down failed. A failure keeps the handles for another try.
    int HangUp() override;

    int ShowSettings(CWnd* parent) override;
    int ConfiguredModem() const override;
    int ComHandle() const override { return m_commHandle; }
    const CString& Number() const { return m_number; }
    bool HoldsCall() const {
        return m_hCall != 0 || m_hLine != kNoLine || m_hLineApp != 0 || m_commHandle >= 0 || !m_deviceId.empty();
    }

private:
    int Initialize();
    int OpenLineAndCall();
    bool WaitForCall();
    void Release();

    int m_commHandle = -1;
    HCALL m_hCall = 0;
    DWORD m_numDevs = 0;
    std::vector<BYTE> m_deviceId;  // the identification block the comm handle came in
    HLINE m_hLine = kNoLine;
    CString m_number = "0";
    HLINEAPP m_hLineApp = 0;
};

// The telephony library's line callback: acts on the program-wide call flags.
void LineCallback(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                  DWORD_PTR param3);

// A line device's capabilities as the transfer tools ask for them (a first block of 268
// bytes), with the API version negotiated between low and high.
std::vector<BYTE> ModemDevCaps(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version = nullptr);
// The line name inside a capabilities block, read only from what the library filled.
CString ModemLineName(const std::vector<BYTE>& caps);

}  // namespace transfer_tools
