/*
 * Builds and reads the fixed-size data packet. Build and ReadDataPcPacket share Sum, so sender and
 * receiver cover the same bytes. The reader rejects a wrong frame outright but only reports a
 * wrong sum or an excessive length, which the caller has to test.
 */
#include "DataPcPacket.h"

#include <algorithm>
#include <cstring>

void DataPcPacket::Build(BYTE service, DWORD number, const BYTE* data, int n) {
    n = std::clamp(n, 0, kDataSize);
    bytes.fill(0);
    bytes[0] = 0x02;
    bytes[1] = service;
    bytes[2] = kCommand;
    bytes[3] = BYTE(number >> 24);
    bytes[4] = BYTE(number >> 16);
    bytes[5] = BYTE(number >> 8);
    bytes[6] = BYTE(number);
    bytes[7] = BYTE(n >> 8);
    bytes[8] = BYTE(n);
    if (n > 0) std::memcpy(bytes.data() + kDataOffset, data, std::size_t(n));
    // The sum covers the header as well as the data, so it is taken after both are in place.
    const WORD sum = Sum(bytes.data());
    bytes[kSumOffset] = BYTE(sum >> 8);
    bytes[kSumOffset + 1] = BYTE(sum);
    bytes[kSize - 1] = 0x03;
}

WORD DataPcPacket::Sum(const BYTE* packet) {
    WORD sum = 0;
    for (int i = 0; i < kSumOffset; ++i) sum = WORD(sum + packet[i]);
    return sum;
}

ReceivedDataPc ReadDataPcPacket(const BYTE* block, int length) {
    ReceivedDataPc packet;
    if (!block || length != DataPcPacket::kSize || block[0] != 0x02 || block[2] != DataPcPacket::kCommand ||
        block[DataPcPacket::kSize - 1] != 0x03)
        return packet;
    packet.isPacket = true;
    packet.service = block[1];
    packet.number = DWORD(block[3]) << 24 | DWORD(block[4]) << 16 | DWORD(block[5]) << 8 | block[6];
    // Two bytes can say up to 65535, so lengthFits has to hold before this counts data bytes.
    packet.dataLength = block[7] << 8 | block[8];
    const WORD stored = WORD(block[DataPcPacket::kSumOffset] << 8 | block[DataPcPacket::kSumOffset + 1]);
    packet.sumMatches = stored == DataPcPacket::Sum(block);
    return packet;
}
