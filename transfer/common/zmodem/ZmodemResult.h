#pragma once
// The outcome of one ZMODEM transfer, as the calling session reads it after the end.
#include <cstdint>

#include "core/CString.h"

struct ZmodemResult {
    std::int64_t startTime = 0;  // seconds since 1970: when the data phase began
    std::int64_t endTime = 0;    // when the worker ended
    CString fileName;            // receive only: the local path
    std::int32_t bytesTransferred = 0;
    int cps = 0;
    int totalErrors = 0;
    int result = 0;              // 0 success
    int fileError = 0;           // receive: why the data file could not be opened or written (errno), 0 none
};
