#pragma once
// One WM_COPYDATA request as it arrives on a window's socket, in pieces of any size:
// dwData and cbData (4 bytes each, little-endian), then cbData bytes. It does no I/O;
// the connection feeds it what it reads.
#include <cstddef>
#include <vector>

#include "WinTypes.h"
#include "WindowDirectory.h"

namespace platform {
constexpr DWORD kMaxCopyData = 16u << 20;  // more than any program here sends

class CopyDataRequest {
public:
    enum class Status { NeedMore, TooLarge, Whole };
    static constexpr std::size_t kHeader = 8;

    // Takes what the request still lacks from these bytes; anything past a whole request
    // is not kept. Once the request is whole or too large, further bytes change nothing.
    Status Feed(const void* bytes, std::size_t size);
    Status GetStatus() const { return m_status; }
    // The request, pointing into this object; only meaningful when whole.
    COPYDATASTRUCT Data() const;

private:
    std::vector<BYTE> m_bytes;  // the header, then as much of the data as has come
    std::size_t m_needed = kHeader;  // the whole request's length, once its header says it
    Status m_status = Status::NeedMore;
};
}  // namespace platform
