#pragma once
// One outgoing data call on a Hayes modem: a worker opens the modem's device, sends
// the init string, dials with ATD, reports the call states through the callback
// window and, once connected, watches the line for the carrier to drop without
// reading from it (the program reads through the handle it got from lineGetID).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/Sync.h"
#include "serial/SerialPort.h"
#include "tapi/Tapi.h"
#include "tapi/TapiSettings.h"

class ModemCall {
public:
    ModemCall(HCALL id, HLINE line, const platform::TapiModem& modem, HWND callbackWindow, DWORD_PTR instance,
              std::shared_ptr<std::atomic<DWORD>> lineStates);
    ~ModemCall();
    ModemCall(const ModemCall&) = delete;
    ModemCall& operator=(const ModemCall&) = delete;

    // Starts dialing; the outcome of the request comes as LINE_REPLY with requestId.
    bool Start(const std::string& number, DWORD requestId);
    // Hangs up and answers requestId (LINE_REPLY), then reports the call idle.
    void Drop(DWORD requestId);
    // Hangs up without reporting anything (the line or the application is closing).
    void Stop();

    DWORD State() const { return m_state.load(); }
    HLINE Line() const { return m_line; }
    // A new descriptor of the connected modem for the program, which closes it; -1 unless connected.
    TapiCommHandle DuplicateComm();
    const CString& DevicePath() const { return m_modem.device; }

private:
    enum class Result { Line, TimedOut, Cancelled, HungUp };
    void Run(std::string number, DWORD requestId);
    void Post(DWORD message, DWORD_PTR p1, DWORD_PTR p2 = 0, DWORD_PTR p3 = 0, DWORD device = 0);
    void SetCallState(DWORD state, DWORD detail = 0);
    bool Send(const std::string& text);
    Result ReadLine(std::string& line, std::int64_t deadlineMs);
    bool ExpectOk(int timeoutMs);
    void HangUpModem();

    const HCALL m_id;
    const HLINE m_line;
    const platform::TapiModem m_modem;
    const HWND m_window;
    const DWORD_PTR m_instance;
    std::shared_ptr<std::atomic<DWORD>> m_lineStates;

    std::mutex m_portMutex;  // the port is used by the worker, or by a dropper once the worker has ended
    platform::SerialPort m_port;
    std::string m_pending;  // received text not yet cut into lines
    std::atomic<DWORD> m_state{LINECALLSTATE_IDLE};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_dropped{false};
    CWorkerThread m_worker;
};
