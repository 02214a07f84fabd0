// The ZMODEM framing layer, byte for byte: headers, escaping, sub-packets, CRCs, cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

#include "ScriptedEngine.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemCrc.h"
#include "core/Sync.h"

namespace {

// The range constructor keeps embedded NULs and bytes above 0x7F, so raw engine output can be
// compared with string literals and cut with substr.
std::string Text(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The literal is split because a hex escape takes as many hex digits as follow it: "\x18B" would
// be read as one escape, \x18B, instead of the byte 0x18 and the letter B. Other literals below
// are split for the same reason.
const std::string kHexStart = "**\x18"
                              "B";

TEST(ZmodemCrc, MatchesTheStandardCheckValues) {
    const std::string check = "123456789";
    // Both functions work on the raw register, so the caller supplies the start value: 0 for
    // CRC-16 and all ones for CRC-32. CRC-32 also needs the final complement, which is why the
    // check below compares ~crc32.
    WORD crc16 = 0;
    DWORD crc32 = 0xFFFFFFFF;
    for (char c : check) {
        crc16 = UpdateCrc16(crc16, BYTE(c));
        crc32 = UpdateCrc32(crc32, BYTE(c));
    }
    EXPECT_EQ(crc16, 0x31C3) << "CRC-16 must be CRC-16/XMODEM";
    EXPECT_EQ(~crc32, 0xCBF43926u) << "CRC-32 must be that of IEEE 802.3";
}

// The counts lie on and around 8, 64 and 128, where a routine that works in blocks changes over to
// its tail, and the offsets 1, 3 and 7 start it on unaligned addresses. The largest reach is 7 +
// 2048 = 2055, inside the 2100 bytes. A count of 0 must hand back the start value unchanged.
TEST(ZmodemCrc, BlockCrc32EqualsTheByteByByteRegister) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<BYTE> data(2100);
    for (BYTE& b : data) b = BYTE(random());
    for (std::size_t from : {0u, 1u, 3u, 7u})
        for (std::size_t count : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 80u, 127u, 128u, 250u, 1024u, 1029u, 2048u})
            for (DWORD start : {0xFFFFFFFFu, 0x12345678u}) {
                DWORD one = start;
                for (std::size_t i = 0; i < count; ++i) one = UpdateCrc32(one, data[from + i]);
                EXPECT_EQ(UpdateCrc32Block(start, data.data() + from, count), one) << count << " bytes at " << from;
            }
}

TEST(ZmodemHexHeader, ReceiverZrinitIsByteExact) {
    ScriptedEngine e;
    EXPECT_EQ(e.SendZrinit(), 1);
    // After the start come the type 01, the four header bytes 00 00 00 23 and the CRC-16 be50, all
    // as lower-case hex digits. The line ends with CR, 0x8a (a line feed with the high bit set)
    // and XON.
    EXPECT_EQ(Text(e.written), kHexStart + "0100000023be50\r\x8a\x11");
    EXPECT_EQ(e.writeSizes.size(), 1u) << "a header goes out in one write";
    // A hex header leaves headerCrc at 0. Sub-packets written afterwards take their CRC width from
    // this field, so the value matters beyond the header itself.
    EXPECT_EQ(e.State().headerCrc, 0);
}

TEST(ZmodemHexHeader, EveryZrqinitCarriesItsOwnRzPrefix) {
    ScriptedEngine e;
    e.SendZrqinit();
    e.SendZrqinit();
    // Type 00 and four zero bytes leave a CRC-16 that starts at 0 still at 0, so all fourteen
    // digits are zeros.
    const std::string one = "rz\r" + kHexStart + "00000000000000\r\x8a\x11";
    EXPECT_EQ(Text(e.written), one + one);
}

TEST(ZmodemHexHeader, OnlyZackAndZfinEndWithoutXon) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no std::function.
        int (*send)(ScriptedEngine&);
        bool xon;
    };
    const Case cases[] = {
        {"ZRQINIT", [](ScriptedEngine& e) { return e.SendZrqinit(); }, true},
        {"ZRINIT", [](ScriptedEngine& e) { return e.SendZrinit(); }, true},
        {"ZRPOS", [](ScriptedEngine& e) { return e.SendZrpos(1234); }, true},
        {"ZABORT", [](ScriptedEngine& e) { return e.SendZabort(); }, true},
        {"ZACK", [](ScriptedEngine& e) { return e.SendZack(99); }, false},
        {"ZFIN", [](ScriptedEngine& e) { return e.SendZfin(); }, false},
    };
    for (const Case& c : cases) {
        ScriptedEngine e;
        c.send(e);
        std::string out = Text(e.written);
        // Comparing the very end of the output also covers the case without XON: if 0x11 followed,
        // the last two bytes would no longer be CR and 0x8a.
        const std::string tail = c.xon ? "\r\x8a\x11" : "\r\x8a";
        ASSERT_GE(out.size(), tail.size());
        EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << c.name;
    }
}

TEST(ZmodemHexHeader, PositionTravelsLeastSignificantByteFirst) {
    ScriptedEngine e;
    e.SendZrpos(0x01020304);
    // Offset 4 skips the two asterisks, 0x18 and B. The ten digits are the type 09 and then the
    // position 0x01020304 as 04 03 02 01.
    EXPECT_EQ(Text(e.written).substr(4, 10), "0904030201");
}

TEST(ZmodemHexHeader, VariableHeadersSendLowerBAndTheLength) {
    ScriptedEngine e;
    e.State().variableHeaders = 1;
    e.SendZfin();
    // The letter changes from B to b, and the count of header bytes, 04, goes out as two hex
    // digits before the type.
    EXPECT_EQ(Text(e.written).substr(0, 6), "**\x18" "b04");
}

TEST(ZmodemBinaryHeader, ZdataWithCrc32BeginsWithTenNuls) {
    ScriptedEngine e;
    e.State().nulCount = 10;
    e.State().agreedCrc = 1;
    e.SendZdata(0);
    // The NULs need the count constructor, because a literal would end at the first of them. An
    // agreedCrc of 1 selects the letter C, and sending the header copies that choice to headerCrc.
    const std::string expectStart = std::string(10, '\0') + "*\x18" "C";
    EXPECT_EQ(Text(e.written).substr(0, expectStart.size()), expectStart);
    EXPECT_EQ(e.State().headerCrc, 1);
    EXPECT_EQ(e.writeSizes.size(), 1u);
}

TEST(ZmodemBinaryHeader, OtherHeadersHaveNoNulsAndFollowTheAgreedCrc) {
    ScriptedEngine e;
    e.State().nulCount = 10;
    const BYTE zero[4] = {};
    e.SendBinaryHeader(4, ZFILE, zero);
    EXPECT_EQ(Text(e.written).substr(0, 3), "*\x18" "A");
    // The sum is exact because none of these seven bytes needs escaping. With another type or
    // other header bytes, an escaped one would add a byte to the total.
    EXPECT_EQ(e.written.size(), 3u + 5u + 2u) << "CRC-16 binary header: letter, type, four bytes, two CRC bytes";
    // Take empties written, so the next check at offset 0 sees the second header and not the
    // first.
    e.Take();
    e.State().agreedCrc = 2;
    e.SendBinaryHeader(4, ZFILE, zero);
    EXPECT_EQ(Text(e.written).substr(0, 3), "*\x18" "D");
    EXPECT_EQ(e.State().headerCrc, 2);
}

// PutEscaped by byte value, with the byte before it and the escape-all switch.
TEST(ZmodemEscaping, FollowsTheTableOfRules) {
    struct Case {
        int before;  // -1: empty buffer
        int b;
        bool escapeAll;
        std::vector<BYTE> expected;  // what b adds
    };
    // An escaped byte becomes 0x18 followed by the byte XOR 0x40: 0x11 gives 0x51 and 0x8D gives
    // 0xCD. A carriage return, with or without the high bit, is escaped after '@' or 0xC0, or when
    // all controls are escaped. 0x7F and 0xFF stay plain even then, while 0x98 is escaped only
    // then.
    const Case cases[] = {
        {-1, 'A', false, {'A'}},
        {-1, 0x7F, true, {0x7F}},
        {-1, 0xFF, true, {0xFF}},
        {-1, 0x10, false, {0x18, 0x50}},
        {-1, 0x11, false, {0x18, 0x51}},
        {-1, 0x13, false, {0x18, 0x53}},
        {-1, 0x90, false, {0x18, 0xD0}},
        {-1, 0x91, false, {0x18, 0xD1}},
        {-1, 0x93, false, {0x18, 0xD3}},
        {-1, 0x18, false, {0x18, 0x58}},
        {-1, 0x0D, false, {0x0D}},
        {-1, 0x8D, false, {0x8D}},
        {'@', 0x0D, false, {0x18, 0x4D}},
        {0xC0, 0x0D, false, {0x18, 0x4D}},
        {'@', 0x8D, false, {0x18, 0xCD}},
        {'A', 0x0D, false, {0x0D}},
        {-1, 0x0D, true, {0x18, 0x4D}},
        {-1, 0x98, false, {0x98}},
        {-1, 0x98, true, {0x18, 0xD8}},
        {-1, 0x00, false, {0x00}},
        {-1, 0x00, true, {0x18, 0x40}},
        {-1, 0x1F, true, {0x18, 0x5F}},
    };
    for (const Case& c : cases) {
        // The rule for carriage returns looks at the byte before, so a fresh engine per row keeps
        // one case from influencing the next.
        ScriptedEngine e;
        e.State().escapeAllControls = c.escapeAll ? 1 : 0;
        std::vector<BYTE> expected;
        if (c.before >= 0) {
            // The earlier byte goes through PutEscaped as well, so that the engine remembers it.
            // The values used in the table pass unescaped and therefore add just themselves to the
            // expected output.
            e.PutEscaped(c.before);
            expected.push_back(BYTE(c.before));
        }
        e.PutEscaped(c.b);
        // PutEscaped gathers bytes in the output buffer; the flush brings them to written, where
        // they can be compared.
        e.FlushOutput(1);
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(e.written, expected) << "byte 0x" << std::hex << c.b << " after 0x" << c.before
                                       << (c.escapeAll ? " escaping all controls" : "");
    }
}

TEST(ZmodemSubPacket, Crc16SubPacketIsByteExact) {
    ScriptedEngine e;
    const BYTE data[] = {'a', 'b', 0x11};
    e.WriteSubPacket(data, 3, ZCRCW);
    WORD crc = 0;
    // The CRC runs over the unescaped data and the frame-end byte, but not over the ZDLE put
    // before that byte. So 0x11 enters as 0x11, although it travels as 0x18 0x51.
    for (BYTE b : {BYTE('a'), BYTE('b'), BYTE(0x11), BYTE(ZCRCW)}) crc = UpdateCrc16(crc, b);
    std::vector<BYTE> expected = {'a', 'b', 0x18, 0x51, 0x18, 'k'};
    // The high CRC byte goes first. CRC bytes are escaped like data, so the expected form is
    // worked out here and stays right if the sample data change.
    for (int b : {crc >> 8, crc & 0xFF}) {
        if ((b & 0x60) == 0 && (b == 0x10 || b == 0x11 || b == 0x13 || b == 0x90 || b == 0x91 || b == 0x93 || b == 0x18)) {
            expected.push_back(0x18);
            expected.push_back(BYTE(b ^ 0x40));
        } else {
            expected.push_back(BYTE(b));
        }
    }
    // A ZCRCW sub-packet is followed by an XON, which the CRC does not cover.
    expected.push_back(XON);
    EXPECT_EQ(e.written, expected);
}

// Escaping doubles a sub-packet of ZDLEs; all of it must leave in one write.
TEST(ZmodemSubPacket, FullyEscapedSubPacketIsWrittenWholeAndDecodes) {
    ScriptedEngine sender;
    // No header has been sent, so the test sets the CRC width by hand. A value of 1 makes the
    // sub-packet end in a CRC-32.
    sender.State().headerCrc = 1;
    std::vector<BYTE> data(1024, 0x18);
    sender.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
    ASSERT_EQ(sender.writeSizes.size(), 1u);
    // Each of the 1024 data bytes takes two, the frame end takes two and the CRC four, which makes
    // 2054. This is a lower bound because CRC bytes may need escaping too.
    EXPECT_GE(sender.written.size(), 2u * 1024 + 2 + 4);

    ScriptedEngine receiver;
    const BYTE zero[4] = {};
    sender.State().agreedCrc = 1;
    sender.Take();
    // The receiver learns from the header which CRC follows, so the decoding half needs a real
    // ZDATA header. The Take before it drops the sub-packet already written.
    sender.SendBinaryHeader(4, ZDATA, zero);
    sender.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
    receiver.Feed(sender.Take());
    BYTE header[4];
    ASSERT_EQ(receiver.ReceiveHeader(header), ZDATA);
    std::vector<BYTE> buffer(1025);
    EXPECT_EQ(receiver.ReceiveSubPacket(buffer.data(), 1024), GOTCRCG);
    EXPECT_EQ(receiver.State().dataCount, 1024);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
}

TEST(ZmodemFileInfo, SendsTheBaseNameAndTheInformationText) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name starts after the last backslash, slash or colon, so "A:file" gives "file". A path
    // without any of these is sent whole.
    const Case cases[] = {{"C:\\data\\site.USR", "site.USR"}, {"/tmp/x/image.bin", "image.bin"}, {"plain", "plain"},
                          {"A:file", "file"}};
    for (const Case& c : cases) {
        ScriptedEngine sender;
        sender.State().agreedCrc = 1;
        sender.State().length = sender.State().bytesRemaining = 2097152;
        sender.State().filesRemaining = 1;
        EXPECT_EQ(sender.SendFileInfo(c.path), 1);

        ScriptedEngine receiver;
        receiver.Feed(sender.Take());
        BYTE header[4];
        ASSERT_EQ(receiver.ReceiveHeader(header), ZFILE) << c.path;
        std::vector<BYTE> buffer(1025);
        ASSERT_EQ(receiver.ReceiveSubPacket(buffer.data(), 1024), GOTCRCW);
        // The string is built from dataCount and not from a terminator, because the block holds a
        // NUL between name and numbers and another at its end.
        std::string info(buffer.begin(), buffer.begin() + receiver.State().dataCount);
        // The literal 2097152 at the start and near the end comes from length and bytesRemaining,
        // and the 1 from filesRemaining. The remaining fields go out as 0.
        EXPECT_EQ(info, std::string(c.name) + '\0' + "2097152 0 0 0 1 2097152 0" + '\0');
    }
}

TEST(ZmodemZsinit, CarriesTheEscapeFlagAndAnEmptyAttention) {
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    sender.State().escapeAllControls = 1;
    sender.SendZsinit();
    ScriptedEngine receiver;
    receiver.Feed(sender.Take());
    BYTE header[4];
    ASSERT_EQ(receiver.ReceiveHeader(header), ZSINIT);
    EXPECT_EQ(header[ZF0], TESCCTL);
    BYTE buffer[121];
    EXPECT_EQ(receiver.ReceiveSubPacket(buffer, 120), GOTCRCW);
    // An empty attention string still sends its terminating NUL, so the sub-packet holds one byte
    // and not none.
    EXPECT_EQ(receiver.State().dataCount, 1);
    EXPECT_EQ(buffer[0], 0);
}

// Every frame type, in hex and in CRC-32 binary form, decodes to what was sent.
TEST(ZmodemDecode, HeadersRoundTrip) {
    const int types[] = {ZRQINIT, ZRINIT, ZSINIT, ZACK, ZFILE, ZSKIP, ZABORT, ZFIN, ZRPOS, ZDATA, ZEOF};
    // The sample mixes bytes that need care in binary form: ZDLE itself, XON, a carriage return
    // with the high bit set, and 0xFF.
    const BYTE bytes[4] = {0x18, 0x11, 0x8D, 0xFF};
    for (bool binary : {false, true}) {
        for (bool escapeAll : {false, true}) {
            for (int type : types) {
                ScriptedEngine sender;
                sender.State().agreedCrc = 1;
                // The NULs go out before the binary ZDATA header, so that case also shows that the
                // header search passes over them.
                sender.State().nulCount = 10;
                sender.State().escapeAllControls = escapeAll;
                if (binary)
                    sender.SendBinaryHeader(4, type, bytes);
                else
                    sender.SendHexHeader(4, type, bytes);
                ScriptedEngine receiver;
                receiver.Feed(sender.Take());
                BYTE header[4];
                EXPECT_EQ(receiver.ReceiveHeader(header), type) << (binary ? "binary " : "hex ") << type;
                EXPECT_EQ(0, std::memcmp(header, bytes, 4)) << type;
                // The agreed CRC of 1 applies to binary headers. A hex header has a CRC-16
                // whatever was agreed, hence the 0.
                EXPECT_EQ(receiver.ReceivedHeaderCrc(), binary ? 1 : 0);
            }
        }
    }
}

TEST(ZmodemDecode, SubPacketsRoundTripEveryByteValueAndEveryEnd) {
    std::vector<BYTE> data(1024);
    std::iota(data.begin(), data.end(), 0);  // 0..255 four times
    for (int end : {ZCRCE, ZCRCG, ZCRCQ, ZCRCW}) {
        for (bool escapeAll : {false, true}) {
            ScriptedEngine sender;
            sender.State().agreedCrc = 1;
            sender.State().escapeAllControls = escapeAll;
            // 4096 is 0x1000 and travels as 00 10 00 00, so the position itself contains a byte,
            // 0x10, that has to be escaped.
            sender.SendZdata(4096);
            sender.WriteSubPacket(data.data(), int(data.size()), end);
            // The empty sub-packet shows that the first was consumed to its exact end. After ZCRCW
            // the reader must also get past the XON that follows the CRC.
            sender.WriteSubPacket(data.data(), 0, ZCRCE);
            ScriptedEngine receiver;
            receiver.Feed(sender.Take());
            BYTE header[4];
            ASSERT_EQ(receiver.ReceiveHeader(header), ZDATA);
            EXPECT_EQ(CZmodemEngine::HeaderToPosition(header), 4096);
            std::vector<BYTE> buffer(1025);
            // The receiver reports a frame end as the end byte combined with GOTOR, which keeps it
            // apart from the data values 0 to 255.
            EXPECT_EQ(receiver.ReceiveSubPacket(buffer.data(), 1024), GOTOR | end);
            ASSERT_EQ(receiver.State().dataCount, 1024);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
            EXPECT_EQ(receiver.ReceiveSubPacket(buffer.data(), 1024), GOTCRCE) << "an empty sub-packet";
            EXPECT_EQ(receiver.State().dataCount, 0);
        }
    }
}

// A link that hands over blocks: the sub-packet reader takes plain bytes in runs from its
// buffer and must decode exactly what it decodes byte by byte, wherever a block ends.
TEST(ZmodemDecode, BlockReadsDecodeAsByteReads) {
    std::mt19937 random(43);
    std::vector<BYTE> data(3 * 1024);
    for (BYTE& b : data) b = BYTE(random());
    for (int i = 0; i < 64; ++i) data[std::size_t(random() % data.size())] = BYTE(ZDLE);  // escapes in runs
    for (bool escapeAll : {false, true}) {
        ScriptedEngine sender;
        sender.State().agreedCrc = 1;
        sender.State().escapeAllControls = escapeAll;
        sender.SendZdata(0);
        sender.WriteSubPacket(data.data(), 1024, ZCRCG);
        sender.WriteSubPacket(data.data() + 1024, 1024, ZCRCQ);
        sender.WriteSubPacket(data.data() + 2048, 1000, ZCRCW);
        // The ZFIN behind the data catches a block reader that takes more from its buffer than the
        // last sub-packet owns: those bytes would be missing from the header.
        sender.SendZfin();
        const std::vector<BYTE> wire = sender.Take();
        std::vector<BYTE> corrupt = wire;
        // One flipped bit near the middle lands well behind the header, so ReceiveHeader still
        // succeeds on the damaged copy and the fault has to show in a sub-packet.
        corrupt[wire.size() / 2] ^= 0x04;
        // Blocks of 1 and 5 end inside escape pairs and CRCs, while 16384 holds the whole stream,
        // which stays below that size even if each byte is escaped.
        for (int block : {0, 1, 5, 1000, 16384}) {
            const std::string what = "blocks of " + std::to_string(block) + (escapeAll ? ", escaping all" : "");
            ScriptedEngine receiver;
            receiver.block = block;
            receiver.State().escapeAllControls = escapeAll;
            receiver.Feed(wire);
            BYTE header[4];
            ASSERT_EQ(receiver.ReceiveHeader(header), ZDATA) << what;
            std::vector<BYTE> got, buffer(1025);
            for (int end : {GOTCRCG, GOTCRCQ, GOTCRCW}) {
                EXPECT_EQ(receiver.ReceiveSubPacket(buffer.data(), 1024), end) << what;
                got.insert(got.end(), buffer.begin(), buffer.begin() + receiver.State().dataCount);
            }
            // The sizes sent are 1024 + 1024 + 1000 = 3048. Three reads of at most 1024 cannot
            // exceed the 3072 bytes in data, so std::equal stays in range even when a read goes
            // wrong.
            EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()) && got.size() == 3048u) << what;
            EXPECT_EQ(receiver.ReceiveHeader(header), ZFIN) << what << ": the header behind the data";

            ScriptedEngine bad;
            bad.block = block;
            bad.State().escapeAllControls = escapeAll;
            bad.Feed(corrupt);
            ASSERT_EQ(bad.ReceiveHeader(header), ZDATA) << what;
            int failed = 0;
            for (int i = 0; i < 3; ++i)
                if (bad.ReceiveSubPacket(buffer.data(), 1024) < GOTCRCE) ++failed;
            EXPECT_GE(failed, 1) << what << ": a changed byte went unnoticed";

            ScriptedEngine shortBuffer;
            shortBuffer.block = block;
            shortBuffer.State().escapeAllControls = escapeAll;
            shortBuffer.Feed(wire);
            ASSERT_EQ(shortBuffer.ReceiveHeader(header), ZDATA) << what;
            EXPECT_EQ(shortBuffer.ReceiveSubPacket(buffer.data(), 1000), 0) << what << ": more data than the buffer takes";
        }
    }
}

TEST(ZmodemDecode, ZrinitFromTheExampleIsRead) {
    ScriptedEngine e;
    // The "rz" and carriage return in front are not part of the header; the search has to pass
    // over them.
    e.Feed(std::string("rz\r") + kHexStart + "0100000023be50\r\x8a\x11");
    BYTE header[4];
    EXPECT_EQ(e.ReceiveHeader(header), ZRINIT);
    // ZF0 is the last of the four header bytes: 00 00 00 23 puts 0x23 there.
    EXPECT_EQ(header[ZF0], 0x23);
}

TEST(ZmodemDecode, BadHexDigitsFailAsCrcErrors) {
    // The rows have upper-case digits, a letter beyond f, and a space in the CRC. Upper case
    // counts as bad, so BE50 is refused although be50 would match.
    const char* cases[] = {"0100000023BE50", "01000000g3be50", "0100000023be5 "};
    for (const char* digits : cases) {
        ScriptedEngine e;
        e.Feed(kHexStart + digits + "\r\x8a");
        BYTE header[4];
        EXPECT_EQ(e.ReceiveHeader(header), ZM_BAD_CRC) << digits;
    }
    ScriptedEngine e;
    // The second digit is good, so a result of 0 and not 1 shows that one bad digit voids the
    // whole pair.
    e.Feed(std::string("G1"));
    EXPECT_EQ(e.ReadHexByte(), 0) << "a bad digit reads as 0";
}

TEST(ZmodemDecode, TimeOutBeforeTheHexHeadersLineEndFailsTheHeader) {
    ScriptedEngine e;
    // Type, bytes and CRC are complete and correct here, yet the header does not count until both
    // CR and line feed have arrived. The second engine stops after the CR and fails in the same
    // way.
    e.Feed(kHexStart + "0100000023be50");
    BYTE header[4];
    EXPECT_EQ(e.ReceiveHeader(header), ZM_TIMEOUT);
    ScriptedEngine cr;
    cr.Feed(kHexStart + "0100000023be50\r");
    EXPECT_EQ(cr.ReceiveHeader(header), ZM_TIMEOUT);
}

TEST(ZmodemDecode, Crc16BinaryHeaderIsReportedAndItsSubPacketNotRead) {
    ScriptedEngine sender;
    sender.SendZdata(0);  // agreed CRC 0: an 'A' header
    const BYTE data[] = {1, 2, 3};
    sender.WriteSubPacket(data, 3, ZCRCE);
    ScriptedEngine receiver;
    receiver.Feed(sender.Take());
    BYTE header[4];
    // 65 is the letter 'A' that announced the header, returned in place of a frame type. Below, 68
    // is 'D' in the same way, reported after just the three start bytes.
    EXPECT_EQ(receiver.ReceiveHeader(header), 65);
    // The amount left is taken after the header, so the later comparison shows whether
    // ReceiveSubPacket touched the input at all.
    const std::size_t left = receiver.input.size();
    BYTE buffer[1025];
    EXPECT_EQ(receiver.ReceiveSubPacket(buffer, 1024), 0);
    EXPECT_EQ(receiver.input.size(), left) << "nothing is read after a header that is not CRC-32 binary";

    ScriptedEngine d;
    d.Feed(std::string("*\x18" "D"));
    EXPECT_EQ(d.ReceiveHeader(header), 68);
}

TEST(ZmodemDecode, VariableHeadersSkipCrc32HeadersAndSearchOn) {
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    sender.SendZdata(7);
    sender.SendZfin();
    ScriptedEngine receiver;
    // Only the receiver expects variable headers. It passes over the fixed 'C' header of ZDATA and
    // goes on to the hex ZFIN, which it still accepts in its fixed form.
    receiver.State().variableHeaders = 1;
    receiver.Feed(sender.Take());
    BYTE header[4];
    EXPECT_EQ(receiver.ReceiveHeader(header), ZFIN);
}

TEST(ZmodemDecode, WrongHeaderCrcGives67) {
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    sender.SendZdata(7);
    std::vector<BYTE> bytes = sender.Take();
    // The header ends with its CRC, so changing the last byte damages the CRC and leaves type and
    // position intact.
    bytes.back() ^= 0x01;
    ScriptedEngine receiver;
    receiver.Feed(bytes);
    BYTE header[4];
    EXPECT_EQ(receiver.ReceiveHeader(header), ZM_BAD_CRC);
}

// Builds a ZDATA header with CRC-32 followed by one sub-packet. Callers must read the header
// first, because it tells the receiver which CRC the sub-packet carries.
std::vector<BYTE> DataSubPacket(const std::vector<BYTE>& data, int end) {
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    sender.SendZdata(0);
    sender.WriteSubPacket(data.data(), int(data.size()), end);
    return sender.Take();
}

TEST(ZmodemSubPacketReceive, FiveCansCancelAndFourDoNot) {
    std::vector<BYTE> bytes = DataSubPacket({'x', 'y'}, ZCRCG);
    // Cut after the header and the data, then CANs.
    const std::size_t headerEnd = bytes.size() - 2 - 2 - 4;
    std::vector<BYTE> five(bytes.begin(), bytes.begin() + long(headerEnd) + 2);
    // CAN and ZDLE are the same byte, 0x18, so the reader first sees what looks like an escape.
    // Five in a row settle that it is a cancel.
    five.insert(five.end(), 5, CAN);
    ScriptedEngine r5;
    r5.Feed(five);
    BYTE header[4];
    ASSERT_EQ(r5.ReceiveHeader(header), ZDATA);
    BYTE buffer[1025];
    EXPECT_EQ(r5.ReceiveSubPacket(buffer, 1024), ZM_CANCELLED);

    std::vector<BYTE> four(bytes.begin(), bytes.begin() + long(headerEnd) + 2);
    four.insert(four.end(), 4, CAN);
    four.push_back('Z');
    ScriptedEngine r4;
    r4.Feed(four);
    ASSERT_EQ(r4.ReceiveHeader(header), ZDATA);
    EXPECT_NE(r4.ReceiveSubPacket(buffer, 1024), ZM_CANCELLED) << "four CANs are not a cancel";
}

TEST(ZmodemSubPacketReceive, TakesAtMostLengthDataBytes) {
    std::vector<BYTE> exact(100, 'e');
    ScriptedEngine ok;
    ok.Feed(DataSubPacket(exact, ZCRCG));
    BYTE header[4];
    ASSERT_EQ(ok.ReceiveHeader(header), ZDATA);
    BYTE buffer[101];
    EXPECT_EQ(ok.ReceiveSubPacket(buffer, 100), GOTCRCG);
    EXPECT_EQ(ok.State().dataCount, 100);

    std::vector<BYTE> over(101, 'o');
    ScriptedEngine tooLong;
    tooLong.Feed(DataSubPacket(over, ZCRCG));
    ASSERT_EQ(tooLong.ReceiveHeader(header), ZDATA);
    // The limit of 100 is inclusive: a hundred bytes pass above, and the 101st ends the read with
    // 0.
    EXPECT_EQ(tooLong.ReceiveSubPacket(buffer, 100), 0);
    // What remains is ZDLE with the end byte and the four CRC bytes, so the read stopped at the
    // surplus byte and did not look for the end of the sub-packet.
    EXPECT_EQ(tooLong.input.size(), 2u + 4u) << "the frame end and its CRC are left unread";
}

TEST(ZmodemSubPacketReceive, ReportsBadCrcAndTimeOut) {
    std::vector<BYTE> bytes = DataSubPacket({'a', 'b', 'c'}, ZCRCQ);
    // This engine sends the same header with the same settings as DataSubPacket, so the length of
    // its output is the offset of the first data byte.
    ScriptedEngine headerOnly;
    headerOnly.State().agreedCrc = 1;
    headerOnly.SendZdata(0);
    std::vector<BYTE> corrupt = bytes;
    corrupt[headerOnly.written.size()] ^= 0x01;  // the first data byte
    ScriptedEngine bad;
    bad.Feed(corrupt);
    BYTE header[4];
    ASSERT_EQ(bad.ReceiveHeader(header), ZDATA);
    BYTE buffer[1025];
    EXPECT_EQ(bad.ReceiveSubPacket(buffer, 1024), ZM_BAD_CRC);

    ScriptedEngine cut;
    // Data and frame end are intact and the last three bytes of the CRC are missing, so the input
    // runs dry while the CRC is being read.
    cut.Feed(std::vector<BYTE>(bytes.begin(), bytes.end() - 3));
    ASSERT_EQ(cut.ReceiveHeader(header), ZDATA);
    EXPECT_EQ(cut.ReceiveSubPacket(buffer, 1024), ZM_SUB_TIMEOUT);
}

TEST(ZmodemReadEscaped, DecodesEscapesAndSkipsFlowControl) {
    ScriptedEngine e;
    // In order: two flow-control bytes to skip, a plain q, the escapes l and m for 0x7F and 0xFF,
    // a frame end with an XON inside its escape, an escaped carriage return, an invalid escape and
    // a bare control byte.
    e.Feed(std::vector<BYTE>{0x11, 0x93, 'q', 0x18, 'l', 0x18, 'm', 0x18, 0x11, 'h', 0x18, 0x4D, 0x18, 0x22, 0x05});
    EXPECT_EQ(e.ReadEscaped(), 'q');
    EXPECT_EQ(e.ReadEscaped(), 0x7F);
    EXPECT_EQ(e.ReadEscaped(), 0xFF);
    EXPECT_EQ(e.ReadEscaped(), GOTCRCE) << "an XON after ZDLE is skipped";
    EXPECT_EQ(e.ReadEscaped(), 0x0D);
    // Both bytes of the invalid pair are consumed, since the next read gives 0x05. The last read
    // also gives -1, this time because the input is empty.
    EXPECT_EQ(e.ReadEscaped(), -1) << "ZDLE before a byte that is not an escape";
    EXPECT_EQ(e.ReadEscaped(), 0x05) << "a bare control byte passes unless escaping all";
    EXPECT_EQ(e.ReadEscaped(), -1);
}

// A line that repeats a pattern for ever, faster than any time-out.
class Noise : public ScriptedEngine {
public:
    explicit Noise(std::string pattern) : m_pattern(std::move(pattern)) {}
    int readline() override {
        if (++reads > 4 * kGarbageLimit) return -1;  // only so that a failing test ends
        // The cast to BYTE keeps bytes such as 0x91 positive. As a signed char they would come
        // back negative and could be taken for a missing byte. The index wraps, so the pattern
        // repeats without end.
        return BYTE(m_pattern[std::size_t(reads) % m_pattern.size()]);
    }
    long reads = 0;

private:
    std::string m_pattern;
};

TEST(ZmodemHeaderSearch, GivesUpOnSteadyGarbage) {
    // Plain noise, flow-control bytes that are skipped, and header starts that never finish.
    const char* patterns[] = {"g", "\x11", "\x13", "*", "**\x18", "\x11*", "\x91\x93"};
    for (const char* pattern : patterns) {
        Noise e(pattern);
        BYTE header[4];
        EXPECT_EQ(e.ReceiveHeader(header), ZM_TIMEOUT) << "noise of " << testing::PrintToString(std::string(pattern));
        // The search may run past the garbage limit by one header that was begun just before it,
        // which kLongestHeader allows for.
        EXPECT_LE(e.reads, CZmodemEngine::kGarbageLimit + CZmodemEngine::kLongestHeader + 1)
            << "noise of " << testing::PrintToString(std::string(pattern));
    }
}

TEST(ZmodemSubPacketReceive, GivesUpOnSteadyFlowControlNoise) {
    // A good ZDATA header, then nothing but XONs: skipped bytes are noise too.
    class HeaderThenNoise : public ScriptedEngine {
    public:
        int readline() override {
            // The scripted header is handed out first and is not counted, so reads holds just the
            // noise that follows it.
            if (!input.empty()) return ScriptedEngine::readline();
            return ++reads > 4 * kGarbageLimit ? -1 : XON;
        }
        long reads = 0;
    } e;
    ScriptedEngine sender;
    sender.State().agreedCrc = 1;
    sender.SendZdata(0);
    e.Feed(sender.Take());
    BYTE header[4];
    ASSERT_EQ(e.ReceiveHeader(header), ZDATA);
    std::vector<BYTE> buffer(1025);
    EXPECT_EQ(e.ReceiveSubPacket(buffer.data(), 1024), ZM_SUB_TIMEOUT);
    // 2 * 1025 is the buffer's size with each byte escaped, and 10 fits a two-byte frame end plus
    // four escaped CRC bytes. The garbage limit comes on top.
    EXPECT_LE(e.reads, 2 * 1025 + 10 + CZmodemEngine::kGarbageLimit);
}

TEST(ZmodemHeaderSearch, GivesUpOnSlowNoiseWithinTheTimeBound) {
    platform::FakeClock clock;
    // The engine reads time through the platform clock, so each simulated second passes without
    // real waiting.
    platform::SetClock(&clock);
    class Trickle : public ScriptedEngine {
    public:
        int readline() override {
            platform::GetClock().SleepMs(1000);  // a noise byte each second, never a time-out
            return ++reads > 1000 ? -1 : 'n';
        }
        int reads = 0;
    } e;
    BYTE header[4];
    EXPECT_EQ(e.ReceiveHeader(header), ZM_TIMEOUT);
    // One read takes one simulated second, so the limit divided by 1000 is the number of reads it
    // allows, with two more as tolerance at the edge.
    EXPECT_LE(e.reads, int(CZmodemEngine::kHeaderSearchLimitMs / 1000) + 2);
    // The clock is a local variable, so it must be taken out before the test returns. The checks
    // above are EXPECT and not ASSERT, since an ASSERT that failed would return early and skip
    // this line.
    platform::SetClock(nullptr);
}

TEST(ZmodemHeaderSearch, FiveCansAreTheFarEndCancelling) {
    ScriptedEngine e;
    e.Feed(std::string("junk") + std::string(5, CAN) + std::string(5, '\b'));
    BYTE header[4];
    EXPECT_EQ(e.ReceiveHeader(header), GOTCAN);
    ScriptedEngine four;
    // Four CANs and another byte do not make a cancel. The search goes on until the input is used
    // up and ends as a time-out.
    four.Feed(std::string(4, CAN) + "x");
    EXPECT_EQ(four.ReceiveHeader(header), ZM_TIMEOUT);
}

TEST(ZmodemCancel, SenderSendsCansOnly) {
    ScriptedEngine e;
    e.sending = true;
    EXPECT_EQ(e.Cancel(), 0);
    EXPECT_EQ(e.written, std::vector<BYTE>(20, CAN));
    // The CANs leave in three separate writes. Comparing written alone would not notice if they
    // were merged or divided in another way.
    EXPECT_EQ(e.writeSizes, (std::vector<int>{5, 5, 10}));
    EXPECT_EQ(e.log, (std::vector<std::string>{"  Send ZCAN...", "  Send ZCAN..."}));
}

TEST(ZmodemCancel, ReceiverSendsZabortThenTenCans) {
    // The sending flag is left at its default, which takes Cancel down the receiver's path.
    ScriptedEngine e;
    e.Cancel();
    std::string zabort;
    {
        ScriptedEngine z;
        // The expected ZABORT comes from a second engine, so this test checks the order and the
        // CANs and leaves the header's exact bytes to the header tests.
        z.SendZabort();
        zabort = Text(z.written);
    }
    EXPECT_EQ(Text(e.written), zabort + std::string(10, CAN));
    // The ten CANs after the header add no log line of their own, unlike those of the sender.
    EXPECT_EQ(e.log, std::vector<std::string>{"  Send ZABORT..."});
}

}  // namespace
