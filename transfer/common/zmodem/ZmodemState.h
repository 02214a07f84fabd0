#pragma once
// The protocol state of the one transfer that runs; cleared by each worker when it starts.
#include <cstdint>
#include <string>

struct ZmodemState {
    std::int32_t errorCount = 0;        // consecutive errors of the current step
    std::int32_t totalErrors = 0;
    std::int32_t bytesTransferred = 0;  // repeats included
    std::string localPath;              // receiver's data file, at most kPathLimit bytes
    std::int32_t subPacketNumber = 0;
    std::int32_t expectedSize = 0;      // for the estimated time

    // The fields of the file information text.
    std::int32_t mode = 0;
    std::int32_t serialNumber = 0;
    std::int32_t filesRemaining = 0;
    std::int32_t bytesRemaining = 0;
    std::int32_t length = 0;
    std::int32_t fileType = 0;
    std::int32_t modificationTime = 0;

    std::int32_t receiverFlags = 0;     // ZF0 of the ZRINIT the sender got
    std::int32_t variableHeaders = 0;
    std::int32_t wantsCrc32 = 0;
    std::int32_t escapeAllControls = 0;
    std::int32_t nulCount = 0;          // NULs before a ZDATA header
    std::int32_t agreedCrc = 0;         // 1: CRC-32 binary headers
    std::int32_t headerCrc = 0;         // of the last header sent: 0 hex, else the agreed CRC
    std::int32_t dataCount = 0;         // bytes of the last sub-packet received
    std::int32_t sendPosition = 0;
    std::int32_t receivePosition = 0;
    std::int32_t receivedLength = 0;
    std::string fileName;               // at most kPathLimit bytes
    std::int32_t subPacketLength = 0;
    std::int64_t timeToSet = 0;         // receiver: modification time received + 8 hours

    // The record's path fields hold 255 characters and a NUL.
    static constexpr std::size_t kPathLimit = 255;

    void Clear() { *this = ZmodemState{}; }
};
