#pragma once
// The data message of the transfer services on ISDN: one whole 1036-byte B3 block of
// STX, class (the service), 0x15, the packet number (4 bytes), the data length (2 bytes),
// 1024 data bytes (zeros after the data), a 16-bit wrap-around sum of bytes 0 to 1032,
// ETX; numbers most significant byte first.
#include <array>

#include "core/WinTypes.h"

struct DataPcPacket {
    static constexpr int kSize = 1036;
    static constexpr int kDataSize = 1024;
    static constexpr int kDataOffset = 9;
    static constexpr int kSumOffset = 1033;
    static constexpr BYTE kCommand = 0x15;

    std::array<BYTE, kSize> bytes{};

    // Fills the whole packet around n data bytes (n is cut to 1024).
    void Build(BYTE service, DWORD number, const BYTE* data, int n);

    static WORD Sum(const BYTE* packet);
};

// A received block read as a packet; only whole 1036-byte blocks of the command are.
struct ReceivedDataPc {
    bool isPacket = false;
    BYTE service = 0;
    DWORD number = 0;
    int dataLength = 0;   // as the packet says
    bool sumMatches = false;
    // The length fits the data field; a longer one marks a damaged packet.
    bool lengthFits() const { return dataLength <= DataPcPacket::kDataSize; }
};
ReceivedDataPc ReadDataPcPacket(const BYTE* block, int length);
