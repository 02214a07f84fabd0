#pragma once
// The session's frame I/O on a COM port, and Mertok's watch thread that moves received
// bytes into the ring while the ZMODEM data phase runs.
#include <functional>

#include "ControlFrame.h"
#include "core/WinTypes.h"

class CSerialPort;
class CRingBuffer;
class CEvent;

// Writes the whole session send buffer: 1 (logged "WriteData[n]: ..", the buffer emptied),
// or 0 with the buffer kept.
int SerialWriteData(CSerialPort& port);

// Cuts one control frame of at most limit bytes out of what the port brings, into
// destination: the frame's length, or -1 after 10 empty reads or 10 waits for the rest,
// or at once when more than limit bytes are held without a whole frame. A frame already
// held from an earlier read is returned before anything is read.
int SerialReadFrame(CSerialPort& port, BYTE* destination, int limit, BYTE stx, BYTE etx,
                    ControlFrame::Tool tool);

// The watch thread's body: clears the ring, sets started, then while DataPhaseFlag is 1
// (and lineUp, when given, says the line is up) moves what the port holds into the ring
// in reads of at most 32768 bytes, never more than the ring has room for: while the ring
// is full the bytes wait at the port. Returns 0.
int SerialWatchThread(CSerialPort& port, CRingBuffer& ring, CEvent* started,
                      const std::function<bool()>& lineUp = {});

inline constexpr int kWatchReadSize = 32768;
inline constexpr int kWatchPollMs = 5;
inline constexpr int kFrameReadTries = 10;
inline constexpr int kFrameWaitMs = 500;
