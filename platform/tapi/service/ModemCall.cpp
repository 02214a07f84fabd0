/*
 * Runs one outgoing modem call on a worker thread, from opening the serial device to reporting how
 * the call ended. Start launches Run, which sends the init string, dials, cuts the modem's answers
 * into lines with ReadLine and then waits for a hang-up; progress is kept in m_state and posted to
 * the callback window. Drop and Stop come from another thread: they set a flag under m_portMutex,
 * cancel the port's waits, join the worker and then close the port themselves. Reading and writing
 * thus stay with one thread at a time.
 */
#include "ModemCall.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "CallbackWindow.h"
#include "serial/SerialPortList.h"

namespace {
// Limits the whole wait for OK, echo lines included; it does not restart with each line.
constexpr int kInitTimeoutMs = 5000;
// A Hayes modem ignores a DTR drop shorter than this.
constexpr int kDtrDropMs = 200;

std::int64_t NowMs() { return platform::GetClock().NowMs(); }

// The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The final result codes of a dial; anything else (echo, OK, progress texts) is skipped.
struct DialOutcome {
    // An upper-case prefix of the modem's line, so "CONNECT 115200" matches CONNECT.
    const char* code;
    bool connected;
    DWORD disconnectMode;
    bool busy;
};
// The first match wins, but no code is a prefix of another, so the order is free. A new code that
// breaks this must stand before the shorter one.
constexpr DialOutcome kDialOutcomes[] = {
    {"CONNECT", true, 0, false},
    {"BUSY", false, LINEDISCONNECTMODE_BUSY, true},
    {"NO ANSWER", false, LINEDISCONNECTMODE_NOANSWER, false},
    {"NO CARRIER", false, LINEDISCONNECTMODE_NOANSWER, false},
    {"NO DIALTONE", false, LINEDISCONNECTMODE_NODIALTONE, false},
    {"NO DIAL TONE", false, LINEDISCONNECTMODE_NODIALTONE, false},
    {"ERROR", false, LINEDISCONNECTMODE_UNKNOWN, false},
    {"DELAYED", false, LINEDISCONNECTMODE_UNAVAIL, false},
    {"BLACKLISTED", false, LINEDISCONNECTMODE_UNAVAIL, false},
};

const DialOutcome* FindOutcome(const std::string& line) {
    const std::string u = Upper(line);
    for (const auto& o : kDialOutcomes)
        if (StartsWith(u, o.code)) return &o;
    return nullptr;
}
}  // namespace

ModemCall::ModemCall(HCALL id, HLINE line, const platform::TapiModem& modem, HWND callbackWindow, DWORD_PTR instance,
                     std::shared_ptr<std::atomic<DWORD>> lineStates)
    : m_id(id), m_line(line), m_modem(modem), m_window(callbackWindow), m_instance(instance),
      m_lineStates(std::move(lineStates)) {}

// The worker uses this object, so it must be joined before the members go.
ModemCall::~ModemCall() { Stop(); }

bool ModemCall::Start(const std::string& number, DWORD requestId) {
    // Leaves IDLE before the worker runs, so that an early Drop still reports the return to idle.
    m_state = LINECALLSTATE_DIALTONE;
    return m_worker.Start([this, number, requestId] { Run(number, requestId); });
}

void ModemCall::Post(DWORD message, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3, DWORD device) {
    if (m_stopping) return;
    LineEvent e;
    // The call is the default sender; Run passes the line's handle instead for its device-removed
    // notice.
    e.device = device ? device : m_id;
    e.message = message;
    e.instance = m_instance;
    e.param1 = p1;
    e.param2 = p2;
    e.param3 = p3;
    PostLineEvent(m_window, e);
}

void ModemCall::SetCallState(DWORD state, DWORD detail) {
    m_state = state;
    Post(LINE_CALLSTATE, state, detail);
}

bool ModemCall::Send(const std::string& text) {
    return m_port.Write(reinterpret_cast<const BYTE*>(text.data()), int(text.size())) == int(text.size());
}

// Serves lines already buffered before it looks at the clock. The deadline is a point in time, so
// repeated calls share one limit, and text after the returned line stays in m_pending for the next
// call.
ModemCall::Result ModemCall::ReadLine(std::string& line, std::int64_t deadlineMs) {
    for (;;) {
        // A line ends at CR or LF; empty lines between result codes are skipped.
        auto end = std::find_if(m_pending.begin(), m_pending.end(), [](char c) { return c == '\r' || c == '\n'; });
        while (end != m_pending.end()) {
            line.assign(m_pending.begin(), end);
            // Takes the terminator along. From "\r\nOK\r\n" two empty lines are skipped, OK is
            // returned, and the last "\n" is skipped by the next call.
            m_pending.erase(m_pending.begin(), end + 1);
            if (!line.empty()) return Result::Line;
            end = std::find_if(m_pending.begin(), m_pending.end(), [](char c) { return c == '\r' || c == '\n'; });
        }
        const std::int64_t left = deadlineMs - NowMs();
        if (left <= 0) return Result::TimedOut;
        switch (m_port.WaitForBytes(int(std::min<std::int64_t>(left, 0x7FFFFFFF)))) {
        case platform::SerialWait::BytesReady: break;
        case platform::SerialWait::TimedOut: return Result::TimedOut;
        case platform::SerialWait::Cancelled: return Result::Cancelled;
        case platform::SerialWait::HungUp:
        case platform::SerialWait::Failed: return Result::HungUp;
        }
        BYTE buffer[256];
        // Takes what has arrived without waiting; the waiting belongs to WaitForBytes above, which
        // heeds the deadline and a cancel.
        m_port.SetTimeouts({platform::kSerialNoWait, 0, 0, 0, 1000});
        int n = m_port.Read(buffer, sizeof buffer);
        if (n < 0 || (n == 0 && m_port.IsHungUp())) return Result::HungUp;
        m_pending.append(reinterpret_cast<const char*>(buffer), size_t(n));
        if (m_pending.size() > 4096) m_pending.erase(0, m_pending.size() - 4096);  // a babbling line
    }
}

// Skips the echo and other lines until exactly OK or ERROR. False also covers a time-out, a
// hang-up and a cancel, so Run looks at m_stopping afterwards.
bool ModemCall::ExpectOk(int timeoutMs) {
    const std::int64_t deadline = NowMs() + timeoutMs;
    std::string line;
    while (ReadLine(line, deadline) == Result::Line) {
        const std::string u = Upper(line);
        if (u == "OK") return true;
        if (u == "ERROR") return false;
    }
    return false;
}

void ModemCall::Run(std::string number, DWORD requestId) {
    {
        std::lock_guard lock(m_portMutex);
        // Tested under the mutex the flags are set under: either the flag is seen and the port
        // stays closed, or the port is open before CancelWaits is called.
        if (m_stopping || m_dropped) return;
        if (!m_port.Open(m_modem.device)) {
            m_state = LINECALLSTATE_IDLE;
            Post(LINE_REPLY, requestId, DWORD_PTR(LONG(LINEERR_RESOURCEUNAVAIL)));
            return;
        }
    }
    platform::SerialState s;
    m_port.GetState(s);
    s.baudRate = m_modem.baudRate;
    s.byteSize = 8;
    s.parity = platform::SerialParity::None;
    s.stopBits = platform::SerialStopBits::One;
    s.hangUpOnCarrierLoss = false;  // no carrier yet while talking to the modem
    m_port.SetState(s);
    m_port.SetDtr(true);
    // Text left from earlier use could otherwise be read as a result code.
    m_port.Purge(true, true);

    // An empty init string skips this exchange, and OK is awaited only if the whole string was
    // written.
    if (!m_modem.init.IsEmpty() && !(Send(m_modem.init.str() + "\r") && ExpectOk(kInitTimeoutMs))) {
        if (m_stopping) return;
        HangUpModem();
        m_state = LINECALLSTATE_IDLE;
        Post(LINE_REPLY, requestId, DWORD_PTR(LONG(LINEERR_OPERATIONFAILED)));
        return;
    }
    // Answers the request before dialing; from here on failures are reported as call states.
    Post(LINE_REPLY, requestId, 0);
    SetCallState(LINECALLSTATE_DIALING);
    if (!Send("ATD" + number + "\r")) {
        HangUpModem();
        SetCallState(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
        return;
    }
    SetCallState(LINECALLSTATE_PROCEEDING);

    // One limit for the whole dial. Widening first keeps the product from overflowing an int: 60 s
    // gives 60000 ms.
    const std::int64_t deadline = NowMs() + std::int64_t(m_modem.dialTimeoutS) * 1000;
    const DialOutcome* outcome = nullptr;
    std::string line;
    for (;;) {
        Result r = ReadLine(line, deadline);
        if (r == Result::Cancelled) return;  // the dropper hangs up
        if (r == Result::TimedOut) {
            Send("\r");  // any character ends a dial in progress
            HangUpModem();
            SetCallState(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
            return;
        }
        if (r == Result::HungUp) {
            HangUpModem();
            SetCallState(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
            return;
        }
        outcome = FindOutcome(line);
        if (outcome) break;
    }
    if (!outcome->connected) {
        // Closed before the reports, so a program that redials on them finds the device released.
        HangUpModem();
        if (outcome->busy) SetCallState(LINECALLSTATE_BUSY);
        SetCallState(LINECALLSTATE_DISCONNECTED, outcome->disconnectMode);
        return;
    }

    // From here on the program owns the data; a lost carrier hangs the device up.
    s.hangUpOnCarrierLoss = true;
    m_port.SetState(s);
    SetCallState(LINECALLSTATE_CONNECTED);
    if (m_port.WaitForHangUp(-1) != platform::SerialWait::HungUp) return;  // cancelled: the dropper hangs up
    // A device path that is gone tells an unplugged modem from a lost carrier.
    const bool removed = !std::filesystem::exists(platform::SerialDevicePath(m_modem.device).str());
    HangUpModem();
    if (removed && (m_lineStates->load() & LINEDEVSTATE_REMOVED))
        Post(LINE_LINEDEVSTATE, LINEDEVSTATE_REMOVED, 0, 0, m_line);
    SetCallState(LINECALLSTATE_DISCONNECTED, removed ? LINEDISCONNECTMODE_UNAVAIL : LINEDISCONNECTMODE_NORMAL);
}

// Does nothing on a closed port, so Drop and Stop may call it after the worker has already hung
// up.
void ModemCall::HangUpModem() {
    std::lock_guard lock(m_portMutex);
    if (!m_port.IsOpen()) return;
    m_port.ResumeWaits();
    m_port.Purge(false, true);
    if (m_port.HasModemLines() && m_port.SetDtr(false))
        platform::GetClock().Poll(nullptr, 0, kDtrDropMs);
    m_port.Close();
}

void ModemCall::Drop(DWORD requestId) {
    {
        // Opening the port clears a cancel: a drop before the worker opened it must stop it all the same.
        std::lock_guard lock(m_portMutex);
        m_dropped = true;
    }
    m_port.CancelWaits();
    m_worker.Join();
    // A connected modem would send this character as data, and in the two ended states the worker
    // has finished with the port.
    if (m_state != LINECALLSTATE_CONNECTED && m_state != LINECALLSTATE_IDLE &&
        m_state != LINECALLSTATE_DISCONNECTED) {
        m_port.ResumeWaits();
        Send("\r");  // ends a dial in progress
    }
    HangUpModem();
    Post(LINE_REPLY, requestId, 0);
    if (m_state != LINECALLSTATE_IDLE) SetCallState(LINECALLSTATE_IDLE);
}

void ModemCall::Stop() {
    {
        std::lock_guard lock(m_portMutex);
        m_stopping = true;
    }
    m_port.CancelWaits();
    m_worker.Join();
    HangUpModem();
    m_state = LINECALLSTATE_IDLE;
}

TapiCommHandle ModemCall::DuplicateComm() {
    std::lock_guard lock(m_portMutex);
    // The lock keeps HangUpModem from closing the port between this test and the duplication.
    if (m_state != LINECALLSTATE_CONNECTED || !m_port.IsOpen()) return -1;
    return m_port.DuplicateHandle();
}
