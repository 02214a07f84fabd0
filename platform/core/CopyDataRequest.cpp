/*
 * Collects a request in two stages: m_needed is first the header's length, then the whole
 * request's once the byte count can be read. Data gives a view of the result.
 */
#include "CopyDataRequest.h"

#include <algorithm>

namespace platform {
namespace {
// Widened before shifting, so a high top byte never reaches a sign bit: 10 27 00 00 in hex gives
// 10000.
DWORD GetLE32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
}  // namespace

CopyDataRequest::Status CopyDataRequest::Feed(const void* bytes, std::size_t size) {
    const auto* in = static_cast<const BYTE*>(bytes);
    while (size > 0 && m_status == Status::NeedMore) {
        const std::size_t take = std::min(size, m_needed - m_bytes.size());
        m_bytes.insert(m_bytes.end(), in, in + take);
        in += take;
        size -= take;
        if (m_bytes.size() < m_needed) break;
        // A count of 5 raises m_needed from 8 to 13 and the loop goes on; a count of 0 leaves it
        // at 8, and the request is whole at once.
        if (m_needed == kHeader) {
            // Nothing beyond one request is kept: its header bounds what may come.
            const DWORD count = GetLE32(m_bytes.data() + 4);
            if (count > kMaxCopyData) m_status = Status::TooLarge;
            else m_needed = kHeader + count;
        }
        if (m_status == Status::NeedMore && m_bytes.size() == m_needed) m_status = Status::Whole;
    }
    return m_status;
}

COPYDATASTRUCT CopyDataRequest::Data() const {
    COPYDATASTRUCT cds{};
    if (m_status != Status::Whole) return cds;
    cds.dwData = GetLE32(m_bytes.data());
    cds.cbData = DWORD(m_bytes.size() - kHeader);
    // Points into m_bytes, so it must not outlive this object.
    cds.lpData = m_bytes.data() + kHeader;
    return cds;
}
}  // namespace platform
