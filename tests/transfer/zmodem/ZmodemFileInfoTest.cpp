// The receiver's reading of the ZFILE information text: numbers of any size.
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>

#include "ScriptedEngine.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemReceiveSession.h"
#include "common/zmodem/ZmodemTransfer.h"

namespace {

// A line that delivers what it was given, then reports the link gone.
class GivenLine : public CZmodemTransport {
public:
    explicit GivenLine(const std::vector<BYTE>& bytes) : m_bytes(bytes.begin(), bytes.end()) {}
    bool Write(const BYTE*, int) override { return true; }
    // Hands over at most count of the bytes left and returns -1 once there are none. A 0 would
    // read as a line that is merely quiet, not as one that is gone.
    int Read(BYTE* buffer, int count, int) override {
        if (m_bytes.empty()) return -1;
        int n = 0;
        for (; n < count && !m_bytes.empty(); ++n) {
            buffer[n] = m_bytes.front();
            m_bytes.pop_front();
        }
        return n;
    }
    int Pending() override { return int(m_bytes.size()); }
    void PurgeRx() override {}
    void PurgeTx() override {}

private:
    std::deque<BYTE> m_bytes;
};

// A ZFILE header with CRC-32 and its information sub-packet, as a sender writes them.
std::vector<BYTE> ZfileWith(const std::string& information) {
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    const BYTE flags[4] = {};
    sender.SendBinaryHeader(4, ZFILE, flags);
    sender.WriteSubPacket(reinterpret_cast<const BYTE*>(information.data()), int(information.size()), ZCRCW);
    return sender.Take();
}

TEST(ZmodemFileInfo, NumbersBeyondALongStopAtItsEnds) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string information;
        std::int64_t timeToSet;
    };
    // The text after the file name starts with the length in decimal and the time in octal. Octal
    // 14000000000 is 2^30 + 2^29 = 0x60000000, and 28800 seconds (eight hours) are added to it, so
    // a time of 0 gives 28800. Twenty-one octal sevens are 2^63 - 1, already LONG_MAX on a 64-bit
    // long, so the addition must stop there and not wrap. The literals are split after \0 because
    // "\016" would be one octal escape, and the s suffix keeps the embedded NULs in the string.
    const Case cases[] = {
        {"an ordinary time", "db.usr\0" "16 14000000000 0 0 1 16\0"s, 0x60000000LL + 28800},
        {"the largest octal time", "db.usr\0" "16 777777777777777777777 0 0 1 16\0"s, LONG_MAX},
        {"a time beyond a long", "db.usr\0" "16 7777777777777777777777777 0 0 1 16\0"s, LONG_MAX},
        {"the smallest length", "db.usr\0" "-9223372036854775808 0 0 0 1 16\0"s, 28800},
        {"a length below a long", "db.usr\0" "-99999999999999999999999 0 0 0 1 16\0"s, 28800},
    };
    for (const Case& c : cases) {
        // Line, transfer and session are built anew for each case, so a time left by one case
        // cannot satisfy the next.
        GivenLine line(ZfileWith(c.information));
        CZmodemTransfer t;
        t.UseLink(&line, TRANSPORT_LAN);
        CZmodemReceiveSession session(t);
        EXPECT_EQ(session.ReceiveFileInfo(), 4) << c.what;
        EXPECT_EQ(t.State().timeToSet, c.timeToSet) << c.what;
    }
}

}  // namespace
