#include "MpbVersion.h"

#include <array>
#include <mutex>

namespace {
std::mutex g_mutex;
CByteArray g_buffer;
}  // namespace

CByteArray GetMpbVersionBuffer() {
    std::lock_guard lock(g_mutex);
    return g_buffer;
}

void SetMpbVersionBuffer(const CByteArray& text) {
    std::lock_guard lock(g_mutex);
    g_buffer = text;
}

int IsMpbVersionAtLeast(CString version) {
    const CByteArray text = GetMpbVersionBuffer();
    // The tail starts at the first digit at index 3 or later: four characters of
    // model code, then digit, point, digit, upper-case letter, lower-case letter.
    int start = -1;
    for (int i = 3; i < text.GetSize(); ++i)
        if (text[i] >= '0' && text[i] <= '9') {
            start = i;
            break;
        }
    if (start < 0 || text.GetSize() - start < 9) return 0;
    const BYTE* t = text.GetData() + start;
    std::array<BYTE, 4> stored{t[4], t[6], t[7], t[8]};
    // A major number past 9 is written as a letter: 'A' counts as '1'.
    if (stored[0] >= 'A' && stored[0] <= 'Z') stored[0] = BYTE(stored[0] - 16);
    std::array<BYTE, 4> given{BYTE(version[0]), BYTE(version[2]), BYTE(version[3]), BYTE(version[4])};
    return stored >= given ? 1 : 0;
}
