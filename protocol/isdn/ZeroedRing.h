#pragma once
// A fixed number of zeroed entries whose memory the system supplies page by page as
// they are first written: the ISDN rings take most of a megabyte, and most runs never
// open an ISDN session, so building them zero-filled cost every start-up their pages.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

template <typename Entry>
class ZeroedRing {
    // Zeroed bytes are a valid entry: plain bytes and counters, nothing to construct.
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_destructible_v<Entry>);

public:
    explicit ZeroedRing(std::size_t count)
        // calloc hands out fresh mappings of this size without writing them.
        : m_entries(static_cast<Entry*>(std::calloc(count, sizeof(Entry)))), m_count(count) {
        if (!m_entries) throw std::bad_alloc();
    }

    Entry& operator[](std::size_t i) { return m_entries.get()[i]; }
    const Entry& operator[](std::size_t i) const { return m_entries.get()[i]; }
    std::size_t size() const { return m_count; }

private:
    struct Free {
        void operator()(Entry* p) const { std::free(p); }
    };
    std::unique_ptr<Entry, Free> m_entries;
    std::size_t m_count;
};
