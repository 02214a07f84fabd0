#pragma once
// What every fuzz target shares: a headless application set up once, a way to run the
// messages a target posted, and a reader that takes choices from the front of an input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/WinTypes.h"

namespace fuzz {
// Runs the posted and sent messages and the event loop's due work (sockets, timers),
// a few rounds, without waiting.
void Pump(int rounds = 4);
// Runs only the posted and sent messages that are waiting, without the event loop's
// look at sockets and timers: for targets whose code only posts.
void RunPosted();

// A private folder created once per process (the application's state lives there).
const char* WorkDir();

// Takes small numbers from the front of the input and hands out the rest.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::size_t Remaining() const { return m_size - m_pos; }
    // One byte, 0 when the input is exhausted.
    BYTE Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Up to count bytes.
    std::vector<BYTE> Take(std::size_t count) {
        if (count > Remaining()) count = Remaining();
        std::vector<BYTE> out(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return out;
    }
    std::vector<BYTE> Rest() { return Take(Remaining()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Splits bytes into pieces of lengths chosen by the input's split bytes (1 to 64 each),
// as a line delivers a stream in reads of any size.
std::vector<std::vector<BYTE>> Split(const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits);
}  // namespace fuzz
