#pragma once
// The modal window one ZMODEM transfer runs in: it starts the transfer when shown,
// shows its progress, counts the elapsed time, lets the operator cancel, and is closed
// by the transfer's end.
#include <atomic>

#include "ZmodemTransfer.h"
#include "ui/Dialog.h"

class CPercentBar;

// Commands the dialog posts to itself when it opens.
inline constexpr UINT ID_ZMODEM_SEND = 0x9990;
inline constexpr UINT ID_ZMODEM_RECEIVE = 0x9991;
inline constexpr UINT IDD_ZMODEM = 156;
inline constexpr int ZMODEM_DIRECTION_SEND = 1000;
inline constexpr int ZMODEM_DIRECTION_RECEIVE = 1001;
// readline's tries of Pellan's sender on the LAN.
inline constexpr int kPellanLanReadTries = 100;

// The file region a transfer moves: size bytes from offset; a size below 0 sends the
// whole file.
struct ZmodemRegion {
    std::int32_t offset = 0;
    std::int32_t size = -1;
};

class CZmodemDlg : public CDialog {
public:
    static constexpr UINT_PTR kElapsedTimer = 2313;
    static constexpr UINT kElapsedMs = 1000;

    CZmodemDlg();
    ~CZmodemDlg() override;

    // What the caller sets before running it.
    void SetLink(CZmodemTransport* link, TransportCode transport) {
        m_link = link;
        m_transport = transport;
    }
    void SetDirection(int direction, const char* path);
    void SetRegion(ZmodemRegion region) { m_transfer.SetBlock(region.offset, region.size); }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL DestroyWindow() override;

    CZmodemTransfer& Transfer() { return m_transfer; }
    CPercentBar* Bar();

private:
    void StartTransfer(bool sending);
    void ShowProgress();

    CZmodemTransport* m_link = nullptr;
    TransportCode m_transport = TRANSPORT_SERIAL;
    int m_direction = ZMODEM_DIRECTION_SEND;
    CString m_sendPath;
    CString m_receivePath;
    CZmodemTransfer m_transfer;
    std::atomic<bool> m_progressPosted{false};
    unsigned m_shownSerial = 0;
};

class CSessionContext;

// Run one send or receive in the dialog on the user-interface thread and fill result;
// the result code, 0 for success. The send's pacing is looked up from the tool, the
// profile's System Type and baud rate, and the link.
int RunZmodemSend(const CSessionContext& context, CZmodemTransport* link, const char* path, TransportCode transport,
                  ZmodemResult& result, ZmodemRegion region = {});
int RunZmodemReceive(const CSessionContext& context, CZmodemTransport* link, const char* path,
                     TransportCode transport, ZmodemResult& result, ZmodemRegion region = {});
