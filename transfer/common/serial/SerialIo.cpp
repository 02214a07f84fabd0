/*
 * Moves session bytes between a COM port and the shared buffers. Control traffic goes through the
 * session send and receive buffers. During the data phase a watch loop feeds the ring instead,
 * until DataPhaseFlag leaves 1 or the line is reported down.
 */
#include "SerialIo.h"

#include <algorithm>
#include <vector>

#include "RingBuffer.h"
#include "SerialPort.h"
#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/session/SessionState.h"
#include "core/CString.h"
#include "core/Sync.h"

int SerialWriteData(CSerialPort& port) {
    const CByteArray bytes = SessionSendBuffer().Contents();
    const int count = int(bytes.GetSize());
    if (!port.Write(bytes.GetData(), count)) return 0;
    ControlLog("%s", ControlHexLine(CString::Formatted("WriteData[%d]:", count), bytes.GetData(), count).c_str());
    SessionSendBuffer().Consume(count);
    return 1;
}

int SerialReadFrame(CSerialPort& port, BYTE* destination, int limit, BYTE stx, BYTE etx, ControlFrame::Tool tool) {
    (void)stx;
    (void)etx;  // the frame rule of ControlFrame knows them
    // Bytes that arrive behind a frame stay in this shared buffer, so the next call can answer
    // without reading.
    CSessionBuffer& held = SessionReceiveBuffer();
    std::vector<BYTE> chunk;
    int emptyReads = 0;
    int waits = 0;
    for (;;) {
        // What is already held answers first: a frame left behind by the last call.
        const int length = held.CutFrame(destination, limit, tool);
        if (length > 0) return length;
        // Neither counter is reset by a successful read, so the limits hold for the whole call:
        // ten empty reads mean nine sleeps of 500 ms, about 4.5 s.
        if (held.Count() > limit) return -1;

        const int room = held.Capacity() - held.Count();
        chunk.resize(size_t(std::max(room, 0)));
        // A full buffer counts as an empty read, so the loop still ends.
        const int got = room > 0 ? port.Read(chunk.data(), room) : 0;
        if (got <= 0) {
            if (++emptyReads >= kFrameReadTries) return -1;
            platform::GetClock().SleepMs(kFrameWaitMs);
            ControlLog(".");
            continue;
        }
        const CString head = CString::Formatted("ReadData[%d]:", got);
        if (tool == ControlFrame::Tool::Pellan)
            ControlLog("%s", ControlHexLine(head, chunk.data(), got).c_str());
        else
            ControlTrace("%s", ControlHexLine(head, chunk.data(), got).c_str());
        held.Fill(chunk.data(), got);

        const int cut = held.CutFrame(destination, limit, tool);
        if (cut > 0) return cut;
        if (held.Count() > limit || ++waits >= kFrameReadTries) return -1;
        platform::GetClock().SleepMs(kFrameWaitMs);
        ControlLog(".  ");
    }
}

int SerialWatchThread(CSerialPort& port, CRingBuffer& ring, CEvent* started, const std::function<bool()>& lineUp) {
    // Clearing comes before the event, so whoever waits on it never loses fresh bytes to the
    // clear.
    ring.Clear();
    if (started) started->SetEvent();
    std::vector<BYTE> chunk(kWatchReadSize);
    while (DataPhaseFlag.load() == 1) {
        if (lineUp && !lineUp()) break;
        bool ringFull = false;
        for (;;) {
            const int room = std::min(ring.Size() - ring.Count(), kWatchReadSize);
            if (room <= 0) {
                ringFull = true;
                break;
            }
            const int got = port.Read(chunk.data(), room);
            if (got <= 0) break;
            ring.PutBlock(chunk.data(), got);
        }
        // A full ring leaves the bytes at the port until the reader makes room.
        if (ringFull) platform::GetClock().SleepMs(1);
        else port.WaitForBytes(kWatchPollMs);
        // A hung-up port does not end the loop by itself; this pause keeps it from spinning until
        // the flag or lineUp stops it.
        if (port.IsHungUp()) platform::GetClock().SleepMs(kWatchPollMs);
    }
    return 0;
}
