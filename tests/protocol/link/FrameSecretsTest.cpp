// The bytes of an access secret are recorded as "**" wherever a frame is recorded: the
// administration password (log-on keys, PGM 162's write and read) and a VOIB's trace
// password (PGM 340), by the record's layout, and nothing else.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/MpbVersion.h"
#include "engine/PacketTrace.h"
#include "link/FrameSecrets.h"
#include "link/LinkFrame.h"

namespace {
using Bytes = std::vector<BYTE>;

CByteArray Version(const char* text) { return CByteArray(Bytes(text, text + std::strlen(text))); }

// The byte lines of a trace, joined.
std::string TracedBytes(const std::vector<CString>& lines) {
    std::string text;
    for (size_t i = 1; i < lines.size(); ++i) text += lines[i].str();
    return text;
}
}  // namespace

TEST(FrameSecretsTest, TheTraceShowsEachSecretByteAsStars) {
    const struct {
        const char* name;
        const char* version;
        bool reply;
        Bytes payload;
        const char* traced;
    } cases[] = {
        {"log-on keys", "", false, {0x20, 0x01, 0x04, 1, 2, 3, 4}, "20  01  04  **  **  **  **  "},
        {"162 write", "", false, {0x24, 0x05, 0x06, 0x00, 0x10, 5, 6, 11, 12}, "24  05  06  00  10  **  **  **  **  "},
        {"162 removal", "", false, {0x24, 0x05, 0x02, 0x00, 0x10}, "24  05  02  00  10  "},
        {"162 read answer", "", true, {0x24, 0x06, 0x06, 0x00, 0x00, '5', '6', '7', '8'},
         "24  06  06  00  00  **  **  **  **  "},
        {"162 write answer", "", true, {0x24, 0x06, 0x04, 0x00, 0x10, 0x00, 0x01}, "24  06  04  00  10  00  01  "},
        // After a log-on event of two bytes, in the same payload.
        {"162 read answer second", "", true, {0x20, 0x04, 0x24, 0x06, 0x04, 0x00, 0x00, '5', '6'},
         "20  04  24  06  04  00  00  **  **  "},
        {"other item", "", false, {0x24, 0x07, 0x06, 0x00, 0x10, 1, 0, 1, 0}, "24  07  06  00  10  01  00  01  00  "},
        {"340 write below 2.0Ba", "MP 90002.0Aa", false,
         {0x2D, 0x01, 0x14, 0x05, 0x10, 10, 0, 0, 5, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2, 'p', 'w'},
         "2d  01  14  05  10  0a  00  00  05  0a  00  00  01  ff  00  "
         "00  00  0a  00  00  02  **  **  "},
        {"340 write from 2.0Ba", "MP 90002.0Ba", false,
         {0x2D, 0x01, 0x18, 0x05, 0x10, 10, 0, 0, 5, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2, 2, 31, 0, 0, 0, 'p'},
         "2d  01  18  05  10  0a  00  00  05  0a  00  00  01  ff  00  "
         "00  00  0a  00  00  02  02  1f  00  00  00  **  "},
        {"340 read answer from 2.0Ba", "MP 90002.2Ah", true,
         {0x2D, 0x02, 0x19, 0x05, 0x00, 10, 0, 0, 5, 10, 0, 0, 1, 255, 0, 0, 0, 10, 0, 0, 2, 2, 31, 0, 0, 0, 'p', 'w'},
         "2d  02  19  05  00  0a  00  00  05  0a  00  00  01  ff  00  "
         "00  00  0a  00  00  02  02  1f  00  00  00  **  **  "},
        {"340 read", "MP 90002.2Ah", false, {0x2D, 0x01, 0x02, 0x05, 0x00}, "2d  01  02  05  00  "},
    };
    for (const auto& c : cases) {
        SetMpbVersionBuffer(Version(c.version));
        const CByteArray payload{c.payload};
        const auto lines = c.reply ? FormatReplyTrace("x", payload) : FormatRequestTrace("x", payload);
        EXPECT_EQ(TracedBytes(lines), c.traced) << c.name;
    }
    SetMpbVersionBuffer(CByteArray());
}

TEST(FrameSecretsTest, FramesInsideOtherBytesHaveTheirSecretsFoundAndTheRestKept) {
    // A log-on in a DATA_PC frame, as the ISDN session sends it.
    const Bytes logOn = {0x20, 0x01, 0x04, 1, 2, 3, 4};
    std::vector<BYTE> frame;
    ASSERT_TRUE(LinkFrame::Build(LinkFrame::kHostAddress, logOn.data(), int(logOn.size()), frame));
    Bytes dataPc = {0x02, 0x14, 0x10, 0x00, BYTE(frame.size())};
    dataPc.insert(dataPc.end(), frame.begin(), frame.end());
    dataPc.push_back(0x03);
    const RecordedBytes recorded = RecordedFrames(dataPc.data(), int(dataPc.size()), RecordKind::Request);
    ASSERT_EQ(recorded.size(), dataPc.size());
    // DATA_PC header (5), frame start, address and control (4), code and count (3).
    const int firstKey = 5 + 4 + 3;
    for (size_t i = 0; i < dataPc.size(); ++i) {
        const bool secret = int(i) >= firstKey && int(i) < firstKey + 4;
        EXPECT_EQ(recorded[i], secret ? std::nullopt : std::optional<BYTE>(dataPc[i])) << "byte " << i;
    }
    EXPECT_EQ(RecordedBytesText(recorded, "%02x "), "02 14 10 00 0d ba ec c0 87 20 01 04 ** ** ** ** " +
                                                        RecordedByteText(recorded[16], "%02x ") + "bc 03 ");
    // A request's code met inside a reply is no request.
    const Bytes reply = {0x20, 0x01, 0x04, 1, 2, 3, 4};
    EXPECT_EQ(RecordedReplies(reply.data(), int(reply.size())), RecordedAsTheyAre(reply.data(), int(reply.size())));
}

TEST(FrameSecretsTest, AByteFormatShowsASecretAsStarsAndKeepsTheRest) {
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {{"%02x  ", "**  "}, {" %c", " **"}, {"%c >\n", "** >\n"}, {"%02X ", "** "}, {"%02x", "**"}};
    for (const auto& c : cases) EXPECT_EQ(RecordedByteText(std::nullopt, c.format), c.shown) << c.format;
    EXPECT_EQ(RecordedByteText(BYTE(0xAB), "%02x  "), "ab  ");
}

// A receiver of link bytes decides each byte as it comes, from what came before it: the
// password of PGM 162's answer is masked though the frame never ends, and a copy taken
// part way goes on from there as the original does.
TEST(FrameSecretsTest, LinkBytesAreMaskedAsTheyComeAndACopyGoesOnFromWhereItWasTaken) {
    const Bytes reply = {0x24, 0x06, 0x06, 0x00, 0x00, '5', '6', '7', '8'};
    std::vector<BYTE> frame;
    ASSERT_TRUE(LinkFrame::Build(LinkFrame::kSystemAddress, reply.data(), int(reply.size()), frame));
    const size_t firstKey = 4 + 5;  // frame start, address and control; the record's header
    CRecordedLinkBytes stream(RecordKind::Reply);
    for (size_t i = 0; i < firstKey; ++i) EXPECT_EQ(stream.Take(frame[i]), frame[i]) << "byte " << i;
    CRecordedLinkBytes copy = stream;
    for (CRecordedLinkBytes* s : {&stream, &copy})
        for (size_t i = firstKey; i < firstKey + 4; ++i) EXPECT_EQ(s->Take(frame[i]), std::nullopt) << "byte " << i;
    // A request's code met among replies is no request.
    CRecordedLinkBytes replies(RecordKind::Reply);
    std::vector<BYTE> logOn;
    const Bytes request = {0x20, 0x01, 0x04, 1, 2, 3, 4};
    ASSERT_TRUE(LinkFrame::Build(LinkFrame::kSystemAddress, request.data(), int(request.size()), logOn));
    for (const BYTE b : logOn) EXPECT_EQ(replies.Take(b), b);
}
