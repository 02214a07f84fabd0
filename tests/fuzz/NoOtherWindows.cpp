// For targets that only send to other programs' windows: none of them is there. This
// definition takes the place of the platform's, so that a copy sent to the reply monitor
// costs no look-up of sockets, while every byte promised is still read.
#include <cstdlib>

#include "core/CopyDataQueue.h"
#include "core/WindowDirectory.h"

namespace platform {
namespace {
void ReadEveryByte(const char* title, const void* data, DWORD size) {
    if (!title || (size && !data)) std::abort();
    volatile BYTE sum = 0;
    for (DWORD i = 0; i < size; ++i) sum = BYTE(sum + static_cast<const BYTE*>(data)[i]);
}
}  // namespace

bool SendCopyData(const char* title, DWORD, const void* data, DWORD size, LRESULT*, int) {
    ReadEveryByte(title, data, size);
    return false;
}

CopyDataOutcome SendCopyDataAwaited(const char* title, DWORD, const void* data, DWORD size, int) {
    ReadEveryByte(title, data, size);
    return CopyDataOutcome::NoWindow;
}
}  // namespace platform
