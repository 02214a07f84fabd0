#pragma once
// One data-modem call through the telephony library: Open dials the stored modem and
// waits, in a nested message loop on the calling (user-interface) thread, until the
// call connects or ends; its serial device handle is then taken by the modem link.
// LineCallback, which the library calls without an object, acts on the current CModem.
#include <functional>
#include <vector>

#include "core/CString.h"
#include "core/Wnd.h"
#include "link/TapiCall.h"
#include "tapi/Tapi.h"

class CModem : public CCmdTarget {
public:
    static constexpr int kNumberChars = 83;
    static constexpr HLINE kNoLine = TapiCall::kNoLine;
    static constexpr DWORD kLowestVersion = TapiCall::kLowestVersion;
    static constexpr DWORD kHighestVersion = TapiCall::kHighestVersion;
    static constexpr DWORD kWatchedLineStates = TapiCall::kWatchedLineStates;
    // How long a dial may wait for the call to connect.
    static constexpr int kDialWaitMs = 60000;

    explicit CModem(CWnd* owner);
    ~CModem() override;
    CModem(const CModem&) = delete;
    CModem& operator=(const CModem&) = delete;

    // 1 when the call is up and its handle is ready; a number longer than the modem
    // holds is refused (0) without dialing.
    int Dial(const CString& number);
    // 0 up; -5 no modem chosen; -1 the library did not initialise; -2 the call failed.
    int Open();
    // 0 all released; -1 drop, -2 line close, -3 shut-down failed (handles kept).
    int HangUp(int notify);
    int Close() { return HangUp(1) == 0 ? 1 : 0; }
    void HandleEvent(int what);
    int IsLineOpen() const { return m_lineOpen; }
    int IsConnected() const { return m_connected; }
    // True while a call, a line or a library session is held.
    bool HasCall() const { return m_hCall != 0 || m_hLine != kNoLine || m_hLineApp != 0 || m_commHandle >= 0; }
    void PostLineLost();
    // Hands the call's serial device over; the taker closes it. -1 when none.
    int TakeCommHandle();
    const CString& GetNumber() const { return m_number; }

    // Runs before a call that was up is released, so its user stops reading the line.
    void SetLineDownHandler(std::function<void()> handler) { m_onLineDown = std::move(handler); }

    static CModem* Current();

private:
    bool OpenLineAndCall();
    bool WaitForConnection();

    CWnd* m_pOwner;
    HLINEAPP m_hLineApp = 0;
    DWORD m_numDevs = 0;
    HLINE m_hLine = kNoLine;
    HCALL m_hCall = 0;
    int m_commHandle = -1;
    std::vector<BYTE> m_deviceId;  // the identifier block the handle came in
    CString m_number = "0";
    int m_connected = 0;
    int m_lineOpen = 0;
    int m_dialing = 0;
    std::function<void()> m_onLineDown;
};

void LineCallback(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                  DWORD_PTR param3);
