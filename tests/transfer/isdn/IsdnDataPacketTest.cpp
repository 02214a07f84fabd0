// DataPcPacket frames: building, sending with acknowledgement and retransmission, and
// Mertok's receiving side with its answers.
#include <cstdio>
#include <numeric>

#include "ScriptedIsdnLink.h"
#include "common/isdn/IsdnPacketTransfer.h"

namespace {
using ControlFrame::Tool;

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so no check is needed before
    // fclose.
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

Bytes Pattern(int size, int seed) {
    Bytes bytes(std::size_t(size), 0);
    // As 7 is odd, 256 bytes in a row take all 256 values; the seed shifts where the run starts,
    // so that files and packets of different tests differ.
    for (int i = 0; i < size; ++i) bytes[std::size_t(i)] = BYTE((i * 7 + seed) & 0xFF);
    return bytes;
}

File FileWith(const std::string& path, const Bytes& bytes) {
    // The mode creates the file or empties an old one, so the same name can be used for each case
    // of a test.
    File f(std::fopen(path.c_str(), "w+b"));
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    // Back to the start, because the transfer reads from the handle's current position.
    std::rewind(f.get());
    return f;
}

Bytes DataAnswer(BYTE s, DWORD n, bool ack) {
    // The packet number goes high byte first behind its length of 4. The ACK of packet 4 in a
    // download is 02 13 16 04 00 00 00 04 03.
    return {0x02, s, BYTE(ack ? 0x16 : 0x17), 0x04, BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n), 0x03};
}

Bytes SystemPacket(DWORD number, const Bytes& data) {
    DataPcPacket packet;
    // The system's packets are built with the tool's own packet type, as both directions share one
    // layout; 0x13 is the service byte of a download.
    packet.Build(0x13, number, data.data(), int(data.size()));
    return Bytes(packet.bytes.begin(), packet.bytes.end());
}

class IsdnDataPacketTest : public IsdnLinkFixture {};

TEST_F(IsdnDataPacketTest, ImageOf2500BytesGoesInThreePacketsWithTheirSums) {
    ScriptedIsdnLink& l = MakeLink(Tool::Pellan, 0x11);
    const Bytes image = Pattern(2500, 3);
    File file = FileWith(Path("image.bin"), image);
    CIsdnPacketTransfer transfer(l, "VARO-M/MX");
    transfer.StartTransfer(DWORD(image.size()), "image.bin");
    EXPECT_EQ(transfer.PacketCount(), 3);

    // 2500 = 1024 + 1024 + 452.
    const int lengths[] = {1024, 1024, 452};
    int offset = 0;
    for (DWORD n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        transfer.BuildDataPcPacket(file.get(), 0);
        // A packet always has 1036 bytes: nine of header, 1024 of data padded with zeros, the sum
        // in 1033 and 1034, and 0x03 at the end. The length field tells how much of the data
        // counts; for 452 it is 01 C4.
        const auto& p = transfer.Packet().bytes;
        const int length = lengths[n];
        EXPECT_EQ(Bytes(p.begin(), p.begin() + 9),
                  (Bytes{0x02, 0x11, 0x15, 0, 0, 0, BYTE(n), BYTE(length >> 8), BYTE(length)}));
        EXPECT_TRUE(std::equal(p.begin() + 9, p.begin() + 9 + length, image.begin() + offset));
        EXPECT_TRUE(std::all_of(p.begin() + 9 + length, p.begin() + 1033, [](BYTE b) { return b == 0; }))
            << "zeros after the data";
        // The sum covers the header, the data and the padding, but not itself or the closing byte,
        // and is stored high byte first.
        const unsigned total = std::accumulate(p.begin(), p.begin() + 1033, 0u);
        EXPECT_EQ(p[1033], BYTE(total >> 8));
        EXPECT_EQ(p[1034], BYTE(total));
        EXPECT_EQ(p[1035], 0x03);
        offset += length;
        // Adds the packet's bytes to CurrentBytes and moves to the next packet number; without it
        // the next build would stay on this packet.
        transfer.AdvancePacket();
    }
    EXPECT_EQ(transfer.CurrentBytes(), 2500);
    // The short last packet is noted in the protocol file but is still sent as a normal one.
    EXPECT_EQ(Count(ProtocolFile(), " Block length does not match\n"), 1);
    EXPECT_NE(ProtocolFile().find(" Only 452 bytes are read\n"), std::string::npos);
}

TEST_F(IsdnDataPacketTest, SumKeepsTheLow16Bits) {
    // 0x02 + 0x11 + 0x15 + 0x04 (length 0x0400) + 500 bytes of 0xFF ... = 127652 (0x1F2A4).
    Bytes data(1024, 0);
    int total = 0x02 + 0x11 + 0x15 + 0x04;
    for (std::size_t i = 0; total + 0xFF <= 127652; ++i) {
        data[i] = 0xFF;
        total += 0xFF;
    }
    // The four header bytes give 44, and 500 bytes of 0xFF bring the total to 127544. The
    // remaining 108 fits into one byte because the loop stops only when less than 0xFF is left.
    data[1023] = BYTE(127652 - total);
    DataPcPacket packet;
    packet.Build(0x11, 0, data.data(), 1024);
    // 0x1F2A4 loses its leading 1, so F2 and A4 are stored.
    EXPECT_EQ(packet.bytes[1033], 0xF2);
    EXPECT_EQ(packet.bytes[1034], 0xA4);
}

TEST_F(IsdnDataPacketTest, MertokPacketNeverRunsPastItsBlock) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12);
    File file = FileWith(Path("db.usr"), Pattern(4096, 1));
    CIsdnPacketTransfer transfer(l, "VARO-M");
    transfer.StartTransfer(1500, "db.usr");
    transfer.BuildDataPcPacket(file.get(), 1500);
    EXPECT_EQ(transfer.LastPacketBytes(), 1024);
    transfer.AdvancePacket();
    transfer.BuildDataPcPacket(file.get(), 1500);
    // The file could fill this packet too, but only 1500 - 1024 = 476 bytes of the block are left.
    // 476 is 0x01DC, so the low length byte is DC.
    EXPECT_EQ(transfer.LastPacketBytes(), 476);
    EXPECT_EQ(transfer.Packet().bytes[8], BYTE(476 & 0xFF));

    CIsdnPacketTransfer big(l, "VARO-M");
    big.StartTransfer(0x90000, "db.usr");
    // 0x90000 / 1024 = 576. The count is taken from the size given, although the file holds only
    // 4096 bytes.
    EXPECT_EQ(big.PacketCount(), 576);
}

TEST_F(IsdnDataPacketTest, SendingSurvivesNackAndSilenceThenGivesUp) {
    struct Case {
        const char* what;
        std::vector<const char*> answers;  // per send: "ack", "nack", "none", "noconf"
        int result;
        // A packet that is never answered is sent twelve times: each wait for a reply sends it up
        // to three times, and the transfer makes four such rounds, the first and three retries.
        int sends;
        const char* text;
    } cases[] = {
        {"acknowledged at once", {"ack"}, ISDN_PACKET_OK, 1, ""},
        {"NACK then ACK", {"nack", "ack"}, ISDN_PACKET_OK, 2, " NACK received !!\n Retry 1 :\n"},
        {"no confirmation, then ACK", {"noconf", "ack"}, ISDN_PACKET_OK, 2, " CAPI does not respond !!\n Retry 1 :\n"},
        {"never answered", {}, ISDN_PACKET_RETRY_FAILED, 4 * 3, " No response from VARO-M/MX !!\n Retry 3 :\n"},
        {"line drop", {"drop"}, ISDN_PACKET_LINE_DROPPED, 1, "ERROR : Disconnection while waiting for DATA_ACK or NACK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedIsdnLink& l = MakeLink(Tool::Pellan, 0x11);
        File file = FileWith(Path("image.bin"), Pattern(100, 0));
        CIsdnPacketTransfer transfer(l, "VARO-M/MX");
        transfer.StartTransfer(100, "image.bin");
        transfer.BuildDataPcPacket(file.get(), 0);
        std::size_t call = 0;
        l.SetResponder([&](ScriptedIsdnLink& link, const Bytes&) {
            // Sends beyond the end of the list are confirmed but get no answer, so an empty list
            // means a system that stays silent.
            const std::string a = call < c.answers.size() ? c.answers[call] : "none";
            ++call;
            if (a == "noconf") return;
            link.LaterConfirm();
            if (a == "ack" || a == "nack") link.LaterBlock(DataAnswer(0x11, 0, a == "ack"));
            // The drop follows the confirmation, so it meets the wait for DATA_ACK and not the
            // wait before it.
            if (a == "drop") link.LaterLineDrop();
        });
        EXPECT_EQ(transfer.SendDataPcPacket(), c.result);
        EXPECT_EQ(int(l.sent.size()), c.sends);
        EXPECT_NE(ProtocolFile().find(c.text), std::string::npos) << ProtocolFile();
        l.CloseFiles();
    }
}

struct ReceiveCase {
    const char* what;
    DWORD expected;
    std::function<Bytes()> block;  // empty: nothing arrives
    Bytes answer;                  // what the tool answers
    // One more than expected when the packet was accepted, otherwise unchanged.
    DWORD expectedAfter;
    bool written;
    const char* text;
};

TEST_F(IsdnDataPacketTest, ReceivedPacketsAreAnsweredAndWrittenOnce) {
    const Bytes data = Pattern(300, 9);
    // An accepted packet is acknowledged and written. The one before it is acknowledged again but
    // not written twice. Everything else that arrives is refused with a NACK carrying the expected
    // number. When nothing arrives, the tool sends NACK 0 at the very start and later repeats the
    // ACK of the last good packet, here 4 - 1 = 3.
    const ReceiveCase cases[] = {
        {"the expected packet", 4, [&] { return SystemPacket(4, data); }, DataAnswer(0x13, 4, true), 5, true, ""},
        {"bad sum", 4,
         [&] {
             Bytes b = SystemPacket(4, data);
             // Flips one bit of the stored sum; the data itself stays good.
             b[1034] ^= 1;
             return b;
         },
         DataAnswer(0x13, 4, false), 4, false, "ERROR : checksum error\n"},
        {"the last packet again", 4, [&] { return SystemPacket(3, data); }, DataAnswer(0x13, 3, true), 4, false,
         "Warn : last data was received again\n"},
        {"out of order", 4, [&] { return SystemPacket(6, data); }, DataAnswer(0x13, 4, false), 4, false,
         "Warn : wrong order of data was received\n"},
        {"data length beyond 1024", 4,
         [&] {
             Bytes b = SystemPacket(4, data);
             // 0x0401 is 1025, one more than a packet can carry. The sum is then made right again,
             // so that the length alone is the reason for the refusal.
             b[7] = 0x04, b[8] = 0x01;
             const unsigned total = std::accumulate(b.begin(), b.begin() + 1033, 0u);
             b[1033] = BYTE(total >> 8), b[1034] = BYTE(total);
             return b;
         },
         DataAnswer(0x13, 4, false), 4, false, "ERROR : checksum error\n"},
        {"damaged record", 4, [&] { return Bytes{0x02, 0x13, 0x15, 0, 0, 0, 4, 0x03}; },
         DataAnswer(0x13, 4, false), 4, false, "(tmplen = 0, pklen = 8) in receive_packet\n"},
        {"first packet late", 0, {}, DataAnswer(0x13, 0, false), 0, false,
         "ERROR : Receiving first packet. send nack\n"},
        {"a later packet late", 4, {}, DataAnswer(0x13, 3, true), 4, false,
         "ERROR : CAPI Timeout(ERROR_TIMEOUT_RESP). Retry_count = 1\n"},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Received packets pass through the ring, and a record left by the case before would be
        // taken for this one's.
        ring.Clear();
        ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x13);
        File db = FileWith(Path("db.usr"), {});
        CIsdnPacketTransfer transfer(l, "VARO-M");
        // 0x2000 bytes make eight packets, so the numbers 3, 4 and 6 all lie within the transfer.
        transfer.StartTransfer(0x2000, "db.usr");
        l.SetResponder([](ScriptedIsdnLink& link, const Bytes&) { link.LaterConfirm(); });
        // Queued before the call, so the packet comes in during its wait. An empty function queues
        // nothing and lets the wait run out.
        if (c.block) l.LaterBlock(c.block());
        DWORD expected = c.expected;
        EXPECT_EQ(transfer.ReceiveDataPcPacket(expected, db.get()), ISDN_PACKET_OK);
        ASSERT_EQ(l.sent.size(), 1u);
        EXPECT_EQ(l.sent[0].frame, c.answer);
        EXPECT_EQ(expected, c.expectedAfter);
        std::fflush(db.get());
        // The file grows by the length in the packet's header, 300, and not by the 1024 bytes of
        // the padded data field.
        EXPECT_EQ(std::ftell(db.get()), c.written ? 300 : 0);
        // An empty text is found at position 0, so a case without a message passes here.
        EXPECT_NE(ProtocolFile().find(c.text), std::string::npos) << ProtocolFile();
        EXPECT_NE(OutputFile().find("ACK/NACK      > "), std::string::npos);
        l.CloseFiles();
    }
}

TEST_F(IsdnDataPacketTest, FourthTimeOutInARowEndsTheDownload) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x13);
    CIsdnPacketTransfer transfer(l, "VARO-M");
    transfer.StartTransfer(0x2000, "db.usr");
    l.SetResponder([](ScriptedIsdnLink& link, const Bytes&) { link.LaterConfirm(); });
    DWORD expected = 2;
    // Nothing arrives, so no data is written and a null file is enough. The count of time-outs
    // lives in the transfer and carries over from call to call; the fourth call gives up without
    // sending another answer.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(transfer.ReceiveDataPcPacket(expected, nullptr), ISDN_PACKET_OK);
    EXPECT_EQ(transfer.ReceiveDataPcPacket(expected, nullptr), ISDN_PACKET_NO_CONFIRMATION);
    EXPECT_EQ(l.sent.size(), 3u) << "three re-acknowledgements of packet 1";
    EXPECT_NE(ProtocolFile().find("Return TIMEOUT_CAPI."), std::string::npos);
}

}  // namespace
