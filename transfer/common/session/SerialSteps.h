#pragma once
// The steps the serial and modem sessions of both tools share: the dropped-line check,
// one control frame sent or received over the port, and the log-on at the system's
// console that comes before the transfer service.
#include "ControlFrame.h"
#include "SessionLink.h"
#include "core/CString.h"
#include "core/WinTypes.h"

class CSerialPort;

// 1 when this is a modem link (connection type 3) whose line has dropped.
int ModemLineDropped();

// Appends the frame to the send buffer and writes the buffer: 1 when both succeeded.
int SendSerialFrame(CSerialPort& port, const CByteArray& frame);

// One receive step: a frame read with SerialReadFrame, judged against the expected answer.
// rereadBelow > 0 reads once more when the first read gave a frame shorter than that (or
// none), and judges the last one. frame, when given, receives the judged frame.
ControlFrame::Answer ReceiveSerialAnswer(CSerialPort& port, ControlFrame::Message expected, int rereadBelow = 0,
                                         CByteArray* frame = nullptr);

// The port as a session link: still up unless the modem line dropped, a frame sent, an
// answer received (read a second time when asked).
class CSerialSessionLink : public CSessionLink {
public:
    explicit CSerialSessionLink(CSerialPort& port) : m_port(port) {}
    bool StillUp() override { return ModemLineDropped() == 0; }
    int Send(const CByteArray& frame) override { return SendSerialFrame(m_port, frame); }
    ControlFrame::Answer Receive(ControlFrame::Message expected, int rereadBelow, CByteArray* frame) override {
        return ReceiveSerialAnswer(m_port, expected, rereadBelow, frame);
    }

private:
    CSerialPort& m_port;
};

// What the console sent, at most n bytes: -1 when the port had nothing. Mertok passes
// what it read through the ring (bytes not taken wait there for the next read); Pellan
// takes at most n and drops the rest.
int ConsoleRead(CSerialPort& port, BYTE* out, int n);

// Logs on at the console: the prompt "PASSWORD: ", then the console password. 1 logged
// on, 0 failed. A port that takes no carriage return at all is given up after a bounded
// number of tries.
int ConsoleLogon(CSerialPort& port);

inline constexpr char CONSOLE_PROMPT[] = "PASSWORD: ";
inline constexpr char CONSOLE_PASSWORD[] = "wemzal";
// Tries of a carriage return that cannot be written, before the log-on gives up.
inline constexpr int CONSOLE_ENTER_TRIES = 10;
