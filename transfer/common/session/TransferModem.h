#pragma once
// The modem call of a transfer as the progress step uses it: its settings dialog, the
// dial, the hang-up and the line the session then talks over.
class CWnd;

class CTransferModem {
public:
    virtual ~CTransferModem() = default;
    // The modem settings dialog; IDOK or IDCANCEL.
    virtual int ShowSettings(CWnd* parent) = 0;
    // The configured line device, -1 when none.
    virtual int ConfiguredModem() const = 0;
    // 1 when the call is up.
    virtual int Dial(const char* number) = 0;
    // 0 when the call was let go (or there was none).
    virtual int HangUp() = 0;
    // The call's serial line (a file descriptor), -1 without a call.
    virtual int ComHandle() const = 0;
};
