// The control frames of the transfer services: exact bytes, the tools' length rules,
// frame cutting, the receive steps' judgement and the ISDN block classifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFrame.h"

using namespace ControlFrame;

namespace {

using Bytes = std::vector<BYTE>;

// Checks control frames as raw bytes in both directions. The Build functions turn a message and
// its payload into STX, class, command, an optional length, the payload and ETX; CutControlFrame
// takes such a frame out of a receive buffer, and JudgeAnswer and the two Classify functions
// decide what it means to a waiting session. Most tests walk a table of labelled cases whose
// expected bytes are written as literals, so a changed protocol constant shows up as a difference.
// The functions get their tool, service and buffer as arguments, so no ToolFixture is needed.
std::string Hex(const Bytes& bytes) {
    std::string text;
    // Two digits, a space and the closing zero fill these four bytes exactly: 0x1A becomes "1A ".
    char part[4];
    for (BYTE b : bytes) {
        snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    return text;
}

// Puts a frame together around readable text. The length byte is not worked out here: the caller
// writes it into head, which lets a case state a false length on purpose. Copying stops at the
// first zero byte, so the text cannot contain one.
Bytes WithText(Bytes head, const char* text, Bytes tail) {
    for (const char* p = text; *p; ++p) head.push_back(BYTE(*p));
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One built frame beside the bytes it must have; what names the row when the comparison fails.
struct SentCase {
    const char* what;
    CByteArray frame;
    Bytes expected;
};

// Numbers go out with the high byte first: the checksum 0x1A2B becomes 1A 2B, and 0x170000 fills
// four bytes as 00 17 00 00. Most payloads follow a one-byte length, but administration data has
// two length bytes, so ten bytes are announced as 00 0A. An empty and a null password both give a
// frame with length 0.
TEST(ControlFrameBuild, EveryMessageTheToolsSendHasItsExactBytes) {
    const BYTE ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const SentCase cases[] = {
        {"PASSWORD_REQ with a password", BuildPasswordReq("1234"),
         {0x02, 0x10, 0x18, 0x04, '1', '2', '3', '4', 0x03}},
        {"PASSWORD_REQ with an empty field", BuildPasswordReq(""), {0x02, 0x10, 0x18, 0x00, 0x03}},
        {"PASSWORD_REQ without a field", BuildPasswordReq(nullptr), {0x02, 0x10, 0x18, 0x00, 0x03}},
        {"SERVICE_REQ of a download", BuildServiceReq(SERVICE_DB_DOWNLOAD), {0x02, 0x10, 0x11, 0x01, 0x13, 0x03}},
        {"SERVICE_REQ of an upload", BuildServiceReq(SERVICE_DB_UPLOAD), {0x02, 0x10, 0x11, 0x01, 0x12, 0x03}},
        {"SERVICE_REQ of an upgrade", BuildServiceReq(SERVICE_SW_UPGRADE), {0x02, 0x10, 0x11, 0x01, 0x11, 0x03}},
        {"SERVICE_REQ of administration", BuildServiceReq(SERVICE_ADMINISTRATION),
         {0x02, 0x10, 0x11, 0x01, 0x14, 0x03}},
        {"VERSION_REQ", BuildVersionReq(), {0x02, 0x10, 0x14, 0x03}},
        {"DATABASE_INF", BuildDatabaseInf(0x10000000, 0x170000),
         {0x02, 0x10, 0x21, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x03}},
        {"START_REQ", BuildStartReq(SERVICE_DB_UPLOAD), {0x02, 0x10, 0x16, 0x01, 0x12, 0x03}},
        {"START_REQ of administration", BuildStartReq(SERVICE_ADMINISTRATION), {0x02, 0x10, 0x16, 0x01, 0x14, 0x03}},
        {"CHECKSUM_INF boot ROM", BuildChecksumInf(CHECKSUM_BOOT_ROM, 0),
         {0x02, 0x11, 0x10, 0x03, 0x10, 0x00, 0x00, 0x03}},
        {"CHECKSUM_INF image", BuildChecksumInf(CHECKSUM_IMAGE, 0x1A2B), {0x02, 0x11, 0x10, 0x03, 0x11, 0x1A, 0x2B, 0x03}},
        {"RESTART_REQ", BuildRestartReq(), {0x02, 0x11, 0x13, 0x01, 0x10, 0x03}},
        {"FLASH_UP_REQ", BuildFlashUpReq(), {0x02, 0x11, 0x18, 0x03}},
        {"DATA_ACK", BuildDataAnswer(SERVICE_DB_DOWNLOAD, 0x01020304, true),
         {0x02, 0x13, 0x16, 0x04, 0x01, 0x02, 0x03, 0x04, 0x03}},
        {"DATA_NACK", BuildDataAnswer(SERVICE_DB_DOWNLOAD, 0, false), {0x02, 0x13, 0x17, 0x04, 0, 0, 0, 0, 0x03}},
        {"SERVICE_END_INF after a download", BuildServiceEndInf(SERVICE_DB_DOWNLOAD, 0),
         {0x02, 0xFF, 0x10, 0x02, 0x13, 0x00, 0x03}},
        {"SERVICE_END_INF with reset", BuildServiceEndInf(SERVICE_DB_UPLOAD, 1), {0x02, 0xFF, 0x10, 0x02, 0x12, 0x01, 0x03}},
        {"administration DATA_PC", BuildAdminDataPc(ten, 10),
         {0x02, 0x14, 0x10, 0x00, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x03}},
    };
    for (const SentCase& c : cases) {
        // Comparing hex text instead of the arrays makes a failure print both frames in readable
        // form.
        EXPECT_EQ(Hex(c.frame.vec()), Hex(c.expected)) << c.what;
    }
}

// Builds the frames that the tools receive, through the general Build call. Its second argument is
// a service: rows that pass SERVICE_SW_UPGRADE come out with class 0x11, the value of that
// service, while rows that pass 0 carry the fixed class of their message, 0x10 or 0xEE.
TEST(ControlFrameBuild, EveryMessageOfTheSystemHasItsExactBytes) {
    const BYTE upgrade = SERVICE_SW_UPGRADE;
    // DATABASE_RES sends all eight bytes, whereas DATA_MPB takes the first two, which shows that
    // the size argument and not the array decides the payload.
    const BYTE dbInfo[8] = {0x01, 0, 0, 0, 0, 0x09, 0, 0};
    const SentCase cases[] = {
        {"NEGO_START", Build(Message::NegoStart, 0), {0x02, 0x10, 0x10, 0x03}},
        {"PASSWORD_ACK", Build(Message::PasswordAck, 0), {0x02, 0x10, 0x19, 0x03}},
        {"PASSWORD_NACK", Build(Message::PasswordNack, 0), {0x02, 0x10, 0x20, 0x03}},
        {"SERVICE_ACK", Build(Message::ServiceAck, 0, &upgrade, 1), {0x02, 0x10, 0x12, 0x01, 0x11, 0x03}},
        {"SERVICE_NACK", Build(Message::ServiceNack, 0, &upgrade, 1), {0x02, 0x10, 0x13, 0x01, 0x11, 0x03}},
        {"VERSION_INF", Build(Message::VersionInf, 0, reinterpret_cast<const BYTE*>("MP3"), 3),
         {0x02, 0x10, 0x15, 0x03, 'M', 'P', '3', 0x03}},
        {"DATABASE_RES", Build(Message::DatabaseRes, 0, dbInfo, 8),
         {0x02, 0x10, 0x22, 0x08, 0x01, 0, 0, 0, 0, 0x09, 0, 0, 0x03}},
        {"START_ACK", Build(Message::StartAck, 0, &upgrade, 1), {0x02, 0x10, 0x17, 0x01, 0x11, 0x03}},
        {"CHECKSUM_ACK", Build(Message::ChecksumAck, upgrade, &upgrade, 1), {0x02, 0x11, 0x11, 0x01, 0x11, 0x03}},
        {"CHECKSUM_NACK", Build(Message::ChecksumNack, upgrade, &upgrade, 1), {0x02, 0x11, 0x12, 0x01, 0x11, 0x03}},
        {"RESTART_ACK", Build(Message::RestartAck, upgrade, &RESTART_FROM_START, 1),
         {0x02, 0x11, 0x14, 0x01, 0x10, 0x03}},
        {"FLASH_UP_ACK", Build(Message::FlashUpAck, upgrade), {0x02, 0x11, 0x19, 0x03}},
        {"PACKET_FAIL", Build(Message::PacketFail, 0), {0x02, 0xEE, 0x10, 0x03}},
        {"DATA_MPB", Build(Message::AdminDataMpb, SERVICE_ADMINISTRATION, dbInfo, 2),
         {0x02, 0x14, 0x11, 0x00, 0x02, 0x01, 0x00, 0x03}},
    };
    for (const SentCase& c : cases) {
        EXPECT_EQ(Hex(c.frame.vec()), Hex(c.expected)) << c.what;
    }
}

// An empty array is the sign of a refused build, so a caller has to test for it before sending. A
// password that is too long is treated differently: it is cut to four characters and still gives a
// frame.
TEST(ControlFrameBuild, PayloadsThatDoNotFitTheirFormGiveNoFrame) {
    const std::vector<BYTE> big(256, 0x55);
    EXPECT_TRUE(Build(Message::VersionReq, 0, big.data(), 1).IsEmpty()) << "a bare message took a payload";
    EXPECT_TRUE(Build(Message::VersionInf, 0, big.data(), 256).IsEmpty()) << "a length byte took 256";
    // One length byte can count to 255. That largest payload gives 260 bytes: four in front of it,
    // 255 of data and the ETX.
    EXPECT_EQ(Build(Message::VersionInf, 0, big.data(), 255).GetSize(), 260);
    EXPECT_TRUE(Build(Message::VersionInf, 0, nullptr, 3).IsEmpty()) << "a missing payload was read";
    // Four bytes of head, four characters and the ETX make 9; the characters 5 and 6 are left out.
    EXPECT_EQ(BuildPasswordReq("123456").GetSize(), 9) << "more than four password characters went out";
}

// The last two fields are the return value expected for each tool: 1 for a complete frame, 0 for
// anything else.
struct LengthCase {
    const char* what;
    Bytes frame;
    int mertok;
    int pellan;
};

// A frame with a length byte is complete when its size is that byte plus 5. "MP300" needs a 5 and
// makes 10 bytes; a 6 would ask for 11 and a 4 for 9, so both are refused. The tools differ in two
// places: Mertok alone accepts the classes 0x12 and 0x13, and Pellan counts DATABASE_RES as a
// four-byte frame where Mertok expects its payload.
TEST(ControlFrameLength, EachToolCompletesTheFramesOfItsRule) {
    const LengthCase cases[] = {
        {"NEGO_START", {0x02, 0x10, 0x10, 0x03}, 1, 1},
        {"PASSWORD_ACK", {0x02, 0x10, 0x19, 0x03}, 1, 1},
        {"PASSWORD_NACK", {0x02, 0x10, 0x20, 0x03}, 1, 1},
        {"SERVICE_ACK", {0x02, 0x10, 0x12, 0x01, 0x12, 0x03}, 1, 1},
        {"SERVICE_NACK with a longer payload", {0x02, 0x10, 0x13, 0x02, 0x12, 0x00, 0x03}, 1, 1},
        {"VERSION_INF", WithText({0x02, 0x10, 0x15, 0x05}, "MP300", {0x03}), 1, 1},
        {"START_ACK", {0x02, 0x10, 0x17, 0x01, 0x11, 0x03}, 1, 1},
        {"DATABASE_RES", {0x02, 0x10, 0x22, 0x08, 0x10, 0, 0, 0, 0, 0x17, 0, 0, 0x03}, 1, 0},
        {"DATABASE_RES counted as a 4-byte frame", {0x02, 0x10, 0x22, 0x03}, 0, 1},
        {"CHECKSUM_ACK", {0x02, 0x11, 0x11, 0x01, 0x11, 0x03}, 1, 1},
        {"CHECKSUM_NACK", {0x02, 0x11, 0x12, 0x01, 0x11, 0x03}, 1, 1},
        {"RESTART_ACK", {0x02, 0x11, 0x14, 0x01, 0x10, 0x03}, 1, 1},
        {"FLASH_UP_ACK", {0x02, 0x11, 0x19, 0x03}, 1, 1},
        {"DATA_ACK of an upload", {0x02, 0x12, 0x16, 0x04, 0, 0, 0, 1, 0x03}, 1, 0},
        {"DATA_NACK of a download", {0x02, 0x13, 0x17, 0x04, 0, 0, 0, 1, 0x03}, 1, 0},
        {"a 4-byte command of a service class", {0x02, 0x13, 0x19, 0x03}, 1, 0},
        {"length byte larger than the frame", WithText({0x02, 0x10, 0x15, 0x06}, "MP300", {0x03}), 0, 0},
        {"length byte smaller than the frame", WithText({0x02, 0x10, 0x15, 0x04}, "MP300", {0x03}), 0, 0},
        {"a length command cut to 4 bytes", {0x02, 0x10, 0x12, 0x03}, 0, 0},
        {"a 4-byte command with a payload", {0x02, 0x10, 0x10, 0x01, 0x00, 0x03}, 0, 0},
        {"SERVICE_END_INF's class", {0x02, 0xFF, 0x10, 0x02, 0x12, 0x00, 0x03}, 0, 0},
        {"PACKET_FAIL's class", {0x02, 0xEE, 0x10, 0x03}, 0, 0},
        {"administration class", {0x02, 0x14, 0x11, 0x03}, 0, 0},
        {"no STX", {0x07, 0x10, 0x10, 0x03}, 0, 0},
        {"no ETX", {0x02, 0x10, 0x10, 0x04}, 0, 0},
        {"three bytes", {0x02, 0x10, 0x03}, 0, 0},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(ControlFrameLength(c.frame.data(), int(c.frame.size()), Tool::Mertok), c.mertok) << "Mertok: " << c.what;
        EXPECT_EQ(ControlFrameLength(c.frame.data(), int(c.frame.size()), Tool::Pellan), c.pellan) << "Pellan: " << c.what;
    }
    // A null buffer gives 0 even with a believable count, so the pointer is tested before any byte
    // is read.
    EXPECT_EQ(ControlFrameLength(nullptr, 4, Tool::Mertok), 0);
}

// A receive buffer as the frame readers hold it.
struct HeldBytes {
    // The count is taken before the resize, so it covers the real bytes and not the zeros added up
    // to 256. Members are initialised in the order of their declaration, so buffer has to stay
    // declared ahead of count.
    explicit HeldBytes(Bytes bytes) : buffer(std::move(bytes)), count(int(buffer.size())) { buffer.resize(256); }
    // Returns the length of the frame that was cut, or 0. The call also lowers count and moves the
    // remaining bytes to the front of the buffer, so repeated calls walk through the stream.
    int Cut(Tool tool = Tool::Mertok) { return CutControlFrame(buffer.data(), count, frame, READ_LIMIT, tool); }
    // Shows what is still waiting, limited to count because the buffer behind it holds leftovers.
    Bytes Held() const { return Bytes(buffer.begin(), buffer.begin() + count); }
    Bytes Frame(int length) const { return Bytes(frame, frame + length); }
    Bytes buffer;
    int count;
    BYTE frame[READ_LIMIT] = {};
};

// The 15 bytes are five of noise, two frames of four and the first half of a third. The noise
// contains an ETX, which must not be taken for the end of anything.
TEST(CutControlFrame, DropsBytesBeforeTheStxAndKeepsTheNextFrameWhole) {
    HeldBytes held({'w', 'e', 'm', 0x03, '\r', 0x02, 0x10, 0x10, 0x03, 0x02, 0x10, 0x19, 0x03, 0x02, 0x10});
    ASSERT_EQ(held.Cut(), 4);
    EXPECT_EQ(Hex(held.Frame(4)), Hex({0x02, 0x10, 0x10, 0x03}));
    // The first cut removes the noise together with the frame, 9 bytes in all, and leaves 6.
    EXPECT_EQ(Hex(held.Held()), Hex({0x02, 0x10, 0x19, 0x03, 0x02, 0x10}));
    ASSERT_EQ(held.Cut(), 4);
    EXPECT_EQ(Hex(held.Frame(4)), Hex({0x02, 0x10, 0x19, 0x03}));
    EXPECT_EQ(held.Cut(), 0) << "half a frame was returned";
    // The two bytes have to stay, because the next read brings the rest of their frame.
    EXPECT_EQ(Hex(held.Held()), Hex({0x02, 0x10}));
}

// The ETX in the text is byte 6, but the length byte 4 asks for 4 + 5 = 9 bytes, so the search
// goes on to the real end. Cutting at the first ETX would break such a version text in two.
TEST(CutControlFrame, AnEtxInsideTheDataDoesNotEndTheFrame) {
    const Bytes version = {0x02, 0x10, 0x15, 0x04, 'M', 0x03, 'P', '3', 0x03};
    HeldBytes held(version);
    ASSERT_EQ(held.Cut(), 9);
    EXPECT_EQ(Hex(held.Frame(9)), Hex(version));
    EXPECT_EQ(held.count, 0);
}

// Leading bytes are given up when an STX is found behind them; without one the buffer and its
// count stay as they were.
TEST(CutControlFrame, WithoutAStxNothingIsDroppedAndTooManyBytesGiveNoFrame) {
    HeldBytes noStx({'P', 'A', 'S', 0x03});
    EXPECT_EQ(noStx.Cut(), 0);
    EXPECT_EQ(noStx.count, 4);

    // A VERSION_INF longer than the reader's limit can never be cut.
    Bytes longVersion = {0x02, 0x10, 0x15, 70};
    // The frame is well formed: 4 bytes of head, 70 of text and the ETX make 75. It is the limit
    // handed to the cutter that rules it out.
    longVersion.insert(longVersion.end(), 70, 'x');
    longVersion.push_back(0x03);
    HeldBytes held(longVersion);
    EXPECT_EQ(held.Cut(), 0);
    // The count stays above READ_LIMIT, and that is what tells this state from a frame that is
    // still arriving, since both return 0.
    EXPECT_GT(held.count, READ_LIMIT);
}

// The same 13 bytes satisfy Mertok's rule, 8 + 5. Pellan expects four bytes for this command, and
// the fourth here is the length byte and not an ETX, so no frame is found.
TEST(CutControlFrame, AFrameOfAnotherToolsRuleIsNotCut) {
    const Bytes databaseRes = {0x02, 0x10, 0x22, 0x08, 0x10, 0, 0, 0, 0, 0x17, 0, 0, 0x03};
    HeldBytes mertok(databaseRes);
    EXPECT_EQ(mertok.Cut(Tool::Mertok), 13);
    HeldBytes pellan(databaseRes);
    EXPECT_EQ(pellan.Cut(Tool::Pellan), 0);
}

// expected is the message a receive step waits for, which need not be the one in frame.
struct JudgeCase {
    Message expected;
    Bytes frame;
    Answer answer;
};

// A step that waits for an ACK also understands the matching NACK; steps without such a pair
// answer Recognised. The class has to fit as well as the command, because 0x19 is PASSWORD_ACK in
// class 0x10 and FLASH_UP_ACK in class 0x11. The payload's value is not judged: a SERVICE_NACK for
// 0x77 still counts as a Nack. Its length is, so a VERSION_INF without text gives None.
TEST(JudgeAnswer, EachReceiveStepJudgesClassCommandAndLength) {
    const JudgeCase cases[] = {
        {Message::NegoStart, {0x02, 0x10, 0x10, 0x03}, Answer::Recognised},
        {Message::NegoStart, {0x02, 0x10, 0x19, 0x03}, Answer::None},
        {Message::PasswordAck, {0x02, 0x10, 0x19, 0x03}, Answer::Ack},
        {Message::PasswordAck, {0x02, 0x10, 0x20, 0x03}, Answer::Nack},
        {Message::PasswordAck, {0x02, 0x11, 0x19, 0x03}, Answer::None},
        {Message::ServiceAck, {0x02, 0x10, 0x12, 0x01, 0x12, 0x03}, Answer::Ack},
        {Message::ServiceAck, {0x02, 0x10, 0x13, 0x01, 0x12, 0x03}, Answer::Nack},
        {Message::ServiceAck, {0x02, 0x10, 0x13, 0x01, 0x77, 0x03}, Answer::Nack},
        {Message::ServiceAck, {0x02, 0x10, 0x12, 0x03}, Answer::None},
        {Message::VersionInf, {0x02, 0x10, 0x15, 0x01, '3', 0x03}, Answer::Recognised},
        {Message::VersionInf, {0x02, 0x10, 0x15, 0x00, 0x03}, Answer::None},
        {Message::DatabaseRes, {0x02, 0x10, 0x22, 0x08, 0x10, 0, 0, 0, 0, 0x17, 0, 0, 0x03}, Answer::Recognised},
        {Message::DatabaseRes, {0x02, 0x10, 0x22, 0x01, 0x10, 0x03}, Answer::None},
        {Message::StartAck, {0x02, 0x10, 0x17, 0x01, 0x13, 0x03}, Answer::Recognised},
        {Message::StartAck, {0x02, 0x10, 0x12, 0x01, 0x13, 0x03}, Answer::None},
        {Message::ChecksumAck, {0x02, 0x11, 0x11, 0x01, 0x10, 0x03}, Answer::Ack},
        {Message::ChecksumAck, {0x02, 0x11, 0x12, 0x01, 0x11, 0x03}, Answer::Nack},
        {Message::ChecksumAck, {0x02, 0x12, 0x11, 0x01, 0x11, 0x03}, Answer::None},
        {Message::RestartAck, {0x02, 0x11, 0x14, 0x01, 0x10, 0x03}, Answer::Recognised},
        {Message::FlashUpAck, {0x02, 0x11, 0x19, 0x03}, Answer::Recognised},
        {Message::FlashUpAck, {0x02, 0x10, 0x19, 0x03}, Answer::None},
        {Message::ServiceReq, {0x02, 0x10, 0x11, 0x01, 0x12, 0x03}, Answer::None},
    };
    for (const JudgeCase& c : cases) {
        EXPECT_EQ(JudgeAnswer(c.expected, c.frame.data(), int(c.frame.size())), c.answer)
            << "expecting " << LayoutOf(c.expected).name << ", got " << Hex(c.frame);
    }
    // No buffer and a negative count must give None without a byte being read.
    EXPECT_EQ(JudgeAnswer(Message::NegoStart, nullptr, -1), Answer::None) << "no frame was judged an answer";
}

// The text ends at the smaller of two bounds, the length byte and the bytes really present before
// the ETX. The first frame agrees on 12 characters. The second claims 240 but has 8 bytes, of
// which 8 - 5 = 3 are text.
TEST(VersionText, IsBoundedByItsLengthByteAndByTheBytesReceived) {
    const Bytes frame = WithText({0x02, 0x10, 0x15, 0x0C}, "MP3000 2.2Ah", {0x03});
    EXPECT_STREQ(VersionText(frame.data(), int(frame.size())), "MP3000 2.2Ah");
    const Bytes lying = WithText({0x02, 0x10, 0x15, 0xF0}, "MP9", {0x03});
    EXPECT_STREQ(VersionText(lying.data(), int(lying.size())), "MP9");
    // Four bytes end right after the length byte, so the result is an empty string and not a null
    // pointer.
    EXPECT_STREQ(VersionText(frame.data(), 4), "");
}

// expected describes what the session has sent so far, so the same block can be classified
// differently from row to row.
struct BlockCase {
    const char* what;
    Bytes block;
    ToolBlockExpectation expected;
    ToolBlock kind;
};

// The command picks the answer first, then its payload is compared with the session's own service,
// checksum id, restart value or packet number. A known command with the wrong content is a
// Mismatch, while an unknown command, a foreign class or a missing ETX is Garbage. A DATA_ACK cut
// short is therefore a Mismatch: its command is known, but its packet number cannot agree.
TEST(ClassifyToolBlock, RecognisesEachAnswerAndChecksWhatTheSessionSent) {
    // The last value is the number of the packet sent last. An acknowledgement must repeat it as
    // 00 00 01 02; one ending in 01 01 belongs to another packet.
    const ToolBlockExpectation upload{Tool::Mertok, SERVICE_DB_UPLOAD, 0, 0, 0x00000102};
    const ToolBlockExpectation download{Tool::Mertok, SERVICE_DB_DOWNLOAD, 0, 0, 0};
    // With CHECKSUM_IMAGE as the id that was sent, a CHECKSUM_ACK has to carry 0x11, and one for
    // the boot ROM, 0x10, is refused.
    const ToolBlockExpectation upgrade{Tool::Pellan, SERVICE_SW_UPGRADE, CHECKSUM_IMAGE, RESTART_FROM_START, 7};
    // A data packet with empty contents: class 0x13 fits the download, and the last of the 1036
    // bytes is the ETX. Two rows copy it and change the class to that of their own session, so
    // that the service and the tool decide the result and not a foreign class.
    Bytes packet(1036, 0);
    packet[0] = 0x02;
    packet[1] = 0x13;
    packet[2] = 0x15;
    packet[1035] = 0x03;
    const BlockCase cases[] = {
        {"NEGO_START", {0x02, 0x10, 0x10, 0x03}, upload, ToolBlock::NegoStart},
        {"SERVICE_ACK", {0x02, 0x10, 0x12, 0x01, 0x12, 0x03}, upload, ToolBlock::ServiceAck},
        {"SERVICE_ACK of another service", {0x02, 0x10, 0x12, 0x01, 0x13, 0x03}, upload, ToolBlock::Mismatch},
        {"SERVICE_NACK", {0x02, 0x10, 0x13, 0x01, 0x11, 0x03}, upgrade, ToolBlock::ServiceNack},
        {"VERSION_INF", WithText({0x02, 0x10, 0x15, 0x03}, "MP3", {0x03}), upload, ToolBlock::VersionInf},
        {"START_ACK", {0x02, 0x10, 0x17, 0x01, 0x13, 0x03}, download, ToolBlock::StartAck},
        {"START_ACK with a long payload", {0x02, 0x10, 0x17, 0x02, 0x13, 0x00, 0x03}, download, ToolBlock::Mismatch},
        {"PASSWORD_ACK", {0x02, 0x10, 0x19, 0x03}, upgrade, ToolBlock::PasswordAck},
        {"PASSWORD_NACK", {0x02, 0x10, 0x20, 0x03}, upgrade, ToolBlock::PasswordNack},
        {"DATABASE_RES", {0x02, 0x10, 0x22, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}, download, ToolBlock::DatabaseRes},
        {"DATABASE_RES to Pellan", {0x02, 0x10, 0x22, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}, upgrade, ToolBlock::Garbage},
        {"CHECKSUM_ACK", {0x02, 0x11, 0x11, 0x01, 0x11, 0x03}, upgrade, ToolBlock::ChecksumAck},
        {"CHECKSUM_NACK", {0x02, 0x11, 0x12, 0x01, 0x11, 0x03}, upgrade, ToolBlock::ChecksumNack},
        {"CHECKSUM_ACK of the boot ROM id", {0x02, 0x11, 0x11, 0x01, 0x10, 0x03}, upgrade, ToolBlock::Mismatch},
        {"RESTART_ACK", {0x02, 0x11, 0x14, 0x01, 0x10, 0x03}, upgrade, ToolBlock::RestartAck},
        {"FLASH_UP_ACK", {0x02, 0x11, 0x19, 0x03}, upgrade, ToolBlock::FlashUpAck},
        {"data packet in a download", packet, download, ToolBlock::DataPacket},
        {"data packet in an upload", [&] { Bytes p = packet; p[1] = 0x12; return p; }(), upload,
         ToolBlock::DataPacketNotDownload},
        {"data packet to Pellan", [&] { Bytes p = packet; p[1] = 0x11; return p; }(), upgrade, ToolBlock::Garbage},
        {"DATA_ACK of the last packet", {0x02, 0x12, 0x16, 0x04, 0, 0, 0x01, 0x02, 0x03}, upload, ToolBlock::DataAck},
        {"DATA_NACK of the last packet", {0x02, 0x12, 0x17, 0x04, 0, 0, 0x01, 0x02, 0x03}, upload, ToolBlock::DataNack},
        {"DATA_ACK of another packet", {0x02, 0x12, 0x16, 0x04, 0, 0, 0x01, 0x01, 0x03}, upload, ToolBlock::Mismatch},
        {"DATA_ACK cut short", {0x02, 0x12, 0x16, 0x04, 0, 0x03}, upload, ToolBlock::Mismatch},
        {"DATA_ACK in a download", {0x02, 0x13, 0x16, 0x04, 0, 0, 0, 0, 0x03}, download, ToolBlock::DataAckNotUpload},
        {"DATA_NACK in a download", {0x02, 0x13, 0x17, 0x04, 0, 0, 0, 0, 0x03}, download, ToolBlock::DataNackNotUpload},
        {"DATA_ACK to Pellan", {0x02, 0x11, 0x16, 0x04, 0, 0, 0, 7, 0x03}, upgrade, ToolBlock::DataAck},
        {"PACKET_FAIL", {0x02, 0xEE, 0x10, 0x03}, upload, ToolBlock::PacketFail},
        {"NEGO_START without its ETX", {0x02, 0x10, 0x10}, upload, ToolBlock::Garbage},
        {"another service's class", {0x02, 0x13, 0x11, 0x01, 0x00, 0x03}, upload, ToolBlock::Garbage},
        {"unknown negotiation command", {0x02, 0x10, 0x30, 0x03}, upload, ToolBlock::Garbage},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(ClassifyToolBlock(c.block.data(), int(c.block.size()), c.expected), c.kind) << c.what;
    }
    // The block names are padded to one width, 16 characters with the colon and the space, so the
    // bytes logged behind them line up.
    EXPECT_STREQ(ToolBlockText(ToolBlock::NegoStart), "NEGO_START    : ");
    EXPECT_STREQ(ToolBlockText(ToolBlock::Garbage), "GARBAGE BLOCK : ");
    EXPECT_STREQ(ToolBlockText(ToolBlock::DataPacketNotDownload),
                 "INVALID : a data packet was received from MPB not in download service");
}

// dataMode tells whether the session has already passed from negotiation to exchanging data, which
// changes the meaning of the same bytes.
struct AdminCase {
    const char* what;
    Bytes block;
    bool dataMode;
    AdminBlock kind;
};

// An identical START_ACK is StartAck before data mode and Other within it, so late negotiation
// bytes cannot restart the set-up. An answer for another service is NotTaken. DATA_MPB needs its
// whole frame: the split one announces 0x0028 = 40 bytes and brings one, so it is Other.
TEST(ClassifyAdminBlock, NegotiationAnswersCountOnlyForAdministrationAndBeforeDataMode) {
    const AdminCase cases[] = {
        {"NEGO_START with bytes", {0x02, 0x10, 0x10, 0x55, 0x03}, false, AdminBlock::NegoStart},
        {"SERVICE_ACK", {0x02, 0x10, 0x12, 0x01, 0x14, 0x03}, false, AdminBlock::ServiceAck},
        {"SERVICE_NACK", {0x02, 0x10, 0x13, 0x01, 0x14, 0x03}, false, AdminBlock::ServiceNack},
        {"SERVICE_ACK of another service", {0x02, 0x10, 0x12, 0x01, 0x13, 0x03}, false, AdminBlock::NotTaken},
        {"VERSION_INF", {0x02, 0x10, 0x15, 0x01, '3', 0x03}, false, AdminBlock::VersionInf},
        {"START_ACK", {0x02, 0x10, 0x17, 0x01, 0x14, 0x03}, false, AdminBlock::StartAck},
        {"START_ACK in data mode", {0x02, 0x10, 0x17, 0x01, 0x14, 0x03}, true, AdminBlock::Other},
        {"DATA_MPB", {0x02, 0x14, 0x11, 0x00, 0x01, 0x20, 0x03}, true, AdminBlock::DataMpb},
        {"PACKET_FAIL", {0x02, 0xEE, 0x10, 0x03}, false, AdminBlock::PacketFail},
        {"the start of a split frame", {0x02, 0x14, 0x11, 0x00, 0x28, 0x01}, true, AdminBlock::Other},
    };
    for (const AdminCase& c : cases) {
        EXPECT_EQ(ClassifyAdminBlock(c.block.data(), int(c.block.size()), c.dataMode), c.kind) << c.what;
    }
    // The length lies in the fourth and fifth bytes, high byte first, so 01 02 means 258. The data
    // itself is not needed to read it.
    const Bytes header = {0x02, 0x14, 0x11, 0x01, 0x02};
    EXPECT_EQ(AdminDataLength(header.data(), 5), 0x0102);
    // With four bytes the low half is missing. The answer is -1 and not 0, because 0 could be a
    // real length.
    EXPECT_EQ(AdminDataLength(header.data(), 4), -1);
}

}  // namespace
