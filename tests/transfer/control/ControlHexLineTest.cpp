// The hex lines of the transfer tools' monitor and trace files: every byte as sent or
// received, but the administration password's characters as "**", as Caldra shows them.
#include <gtest/gtest.h>

#include <vector>

#include "common/control/ControlLog.h"

namespace {

using Bytes = std::vector<BYTE>;

struct HexCase {
    const char* what;
    Bytes bytes;
    const char* line;
};

TEST(ControlHexLine, ShowsEveryByteButThePasswordsCharacters) {
    // In a request 02 10 18 the fourth byte counts the password characters and stays readable;
    // that many bytes after it are masked, whatever their values, as 2a 23 31 32 show. A frame cut
    // short has only the characters present masked: the count says four, two arrived, two pairs of
    // stars come out.
    const HexCase cases[] = {
        {"a password request", {0x02, 0x10, 0x18, 0x04, 0x31, 0x32, 0x33, 0x34, 0x03},
         "Data: 02 10 18 04 ** ** ** ** 03"},
        {"one without a password", {0x02, 0x10, 0x18, 0x00, 0x03}, "Data: 02 10 18 00 03"},
        {"behind other bytes and before another frame",
         {0x0d, 0x02, 0x10, 0x18, 0x04, 0x2a, 0x23, 0x31, 0x32, 0x03, 0x02, 0x10, 0x11, 0x01, 0x13, 0x03},
         "Data: 0d 02 10 18 04 ** ** ** ** 03 02 10 11 01 13 03"},
        {"cut short", {0x02, 0x10, 0x18, 0x04, 0x31, 0x32}, "Data: 02 10 18 04 ** **"},
        {"the same command in another class", {0x02, 0x11, 0x18, 0x04, 0x31, 0x32, 0x33, 0x34, 0x03},
         "Data: 02 11 18 04 31 32 33 34 03"},
        {"the password's answer", {0x02, 0x10, 0x19, 0x03}, "Data: 02 10 19 03"},
        {"nothing", {}, "Data:"},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty case passes a count of 0 with a data pointer that may be null, and expects the
        // bare prefix without a trailing space.
        EXPECT_EQ(ControlHexLine("Data:", c.bytes.data(), int(c.bytes.size())), c.line);
    }
}

TEST(ControlHexLine, IsCutToOneLogLine) {
    const Bytes many(200, 0xab);
    const CString line = ControlHexLine("RAWWriteData[200/200]:", many.data(), int(many.size()));
    // Each byte takes three characters, a space and two digits. After the prefix's 22, 77 bytes
    // give 253; a 78th would make 256, and stopping at 76 would give 250.
    EXPECT_LE(line.GetLength(), 255);
    EXPECT_GT(line.GetLength(), 252) << "as many bytes as fit are shown";
}

}  // namespace
