#pragma once
// The service frames of the transfer service, from the system's side: the frames it
// takes from a tool and the answers it writes. STX, class, command, for the commands
// that carry data a length byte and the data, ETX; no check byte.
#include <vector>

#include "SimTransferFaults.h"
#include "core/WinTypes.h"

namespace SimControl {

inline constexpr BYTE STX = 0x02;
inline constexpr BYTE ETX = 0x03;
inline constexpr BYTE NEGOTIATION = 0x10;
inline constexpr BYTE SERVICE_END = 0xFF;

inline constexpr BYTE UPGRADE = 0x11;
inline constexpr BYTE UPLOAD = 0x12;
inline constexpr BYTE DOWNLOAD = 0x13;

inline constexpr BYTE CHECK_BOOT_ROM = 0x10;
inline constexpr BYTE CHECK_IMAGE = 0x11;
inline constexpr BYTE RESTART_FROM_START = 0x10;

// One frame a tool sent, cut from the stream.
struct Frame {
    BYTE frameClass = 0;
    BYTE command = 0;
    SimTransferStep step = SimTransferStep::NegoStart;
    std::vector<BYTE> payload;  // what the length byte counted; empty for a bare frame
    std::vector<BYTE> bytes;    // the whole frame as it arrived
};

// Cuts the frames a tool sends out of a byte stream. Bytes that do not start a known
// frame are skipped one at a time, so a frame after noise is still found.
class FrameReader {
public:
    // Adds received bytes; a bounded backlog is kept, bytes beyond it are lost.
    void Add(const BYTE* bytes, int count);
    // Cuts the next whole frame; false when none is whole yet.
    bool Next(Frame& frame);
    // The bytes not yet taken as frames, removed from the reader (they belong to a data
    // phase that starts between two frames).
    std::vector<BYTE> TakeBacklog();
    int Skipped() const { return m_skipped; }

private:
    std::vector<BYTE> m_buffer;
    int m_skipped = 0;
};

// An answer frame; a length byte precedes the payload when withLength.
std::vector<BYTE> Answer(BYTE frameClass, BYTE command, const std::vector<BYTE>& payload = {}, bool withLength = true);

}  // namespace SimControl
