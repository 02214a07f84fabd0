#pragma once
// How a command group's request records are laid out, one row per request code, for
// the one encoder CPacketBuffer::SendRecord.
//
// A counted record is code, length (the bytes after it), item, operation, data; a
// fixed record is code, item, operation and fixedWidth data bytes, with no length.
// What goes out depends on the operation: read (0), write (0x10) or any other.
#include <span>

#include "core/Collections.h"
#include "core/WinTypes.h"

enum class RequestSends : BYTE {
    CodeOnly,      // the command code alone
    Header,        // counted: length 2, item, op; fixed: item, op, fixedWidth zero bytes
    HeaderNoItem,  // as Header with 0 in place of the item
    Data,          // counted: length, item, op, data; fixed: item, op, data
};

// A counted record's length byte where the system's record does not count the bytes
// that follow it: times x (n div per) + plus, low 8 bits, n being what the builder
// counts (the host's values, or the data bytes). own false: the bytes that follow.
struct LengthRule {
    bool own = false;
    int times = 1;
    int plus = 2;
    int per = 1;
};
constexpr LengthRule OwnLength(int times, int plus, int per = 1) { return {true, times, plus, per}; }

struct RequestLayout {
    WORD code;
    const char* label;  // the request trace's label
    bool counted;
    RequestSends read;
    RequestSends write;
    RequestSends other;
    int fixedWidth = 2;  // data bytes of a fixed record's header
    // The length byte of a read, a write and any other operation, where the row has its own.
    LengthRule readLength = {};
    LengthRule writeLength = {};
    LengthRule otherLength = {};
};

// The row of code; null when the table has none.
const RequestLayout* FindRequestLayout(std::span<const RequestLayout> layouts, WORD code);

// A range of stations or CO lines as the groups send it: first and last number, most
// significant byte first, then the bytes that follow.
CByteArray RangeBytes(WORD from, WORD to, const CByteArray& then = {});
