/*
 * Builds the control frames sent to the equipment, cuts received frames out of a byte stream and
 * classifies them. The Build functions take class, command and length form from one message table
 * and return an empty array when the payload does not fit the form. On the receiving side
 * CutControlFrame relies on ControlFrameLength to tell a real frame end from an ETX inside the
 * data; JudgeAnswer and the two Classify functions then interpret whole blocks. Nothing is
 * remembered between calls: buffers, counts and expected values belong to the caller.
 */
#include "ControlFrame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ControlFrame {
namespace {

// Every message, as it travels. In-service messages take the service byte as class.
constexpr MessageSpec kMessages[] = {
    {Message::NegoStart, "NEGO_START", ClassKind::Negotiation, 0x10, Form::Bare},
    {Message::PasswordReq, "PASSWORD_REQ", ClassKind::Negotiation, 0x18, Form::Length1},
    {Message::PasswordAck, "PASSWORD_ACK", ClassKind::Negotiation, 0x19, Form::Bare},
    {Message::PasswordNack, "PASSWORD_NACK", ClassKind::Negotiation, 0x20, Form::Bare},
    {Message::ServiceReq, "SERVICE_REQ", ClassKind::Negotiation, 0x11, Form::Length1},
    {Message::ServiceAck, "SERVICE_ACK", ClassKind::Negotiation, 0x12, Form::Length1},
    {Message::ServiceNack, "SERVICE_NACK", ClassKind::Negotiation, 0x13, Form::Length1},
    {Message::VersionReq, "VERSION_REQ", ClassKind::Negotiation, 0x14, Form::Bare},
    {Message::VersionInf, "VERSION_INF", ClassKind::Negotiation, 0x15, Form::Length1},
    {Message::DatabaseInf, "DATABASE_INF", ClassKind::Negotiation, 0x21, Form::Length1},
    {Message::DatabaseRes, "DATABASE_RES", ClassKind::Negotiation, 0x22, Form::Length1},
    {Message::StartReq, "START_REQ", ClassKind::Negotiation, 0x16, Form::Length1},
    {Message::StartAck, "START_ACK", ClassKind::Negotiation, 0x17, Form::Length1},
    {Message::ChecksumInf, "CHECKSUM_INF", ClassKind::Service, 0x10, Form::Length1},
    {Message::ChecksumAck, "CHECKSUM_ACK", ClassKind::Service, 0x11, Form::Length1},
    {Message::ChecksumNack, "CHECKSUM_NACK", ClassKind::Service, 0x12, Form::Length1},
    {Message::RestartReq, "RESTART_REQ", ClassKind::Service, 0x13, Form::Length1},
    {Message::RestartAck, "RESTART_ACK", ClassKind::Service, 0x14, Form::Length1},
    {Message::FlashUpReq, "FLASH_UP_REQ", ClassKind::Service, 0x18, Form::Bare},
    {Message::FlashUpAck, "FLASH_UP_ACK", ClassKind::Service, 0x19, Form::Bare},
    {Message::DataAck, "DATA_ACK", ClassKind::Service, 0x16, Form::Length1},
    {Message::DataNack, "DATA_NACK", ClassKind::Service, 0x17, Form::Length1},
    {Message::ServiceEndInf, "SERVICE_END_INF", ClassKind::ServiceEnd, 0x10, Form::Length1},
    {Message::PacketFail, "PACKET_FAIL", ClassKind::LinkFailure, 0x10, Form::Bare},
    {Message::AdminDataPc, "DATA_PC", ClassKind::Service, 0x10, Form::Length2},
    {Message::AdminDataMpb, "DATA_MPB", ClassKind::Service, 0x11, Form::Length2},
};

// Commands whose frames carry a length byte, per tool and class; other commands of a
// listed class are 4-byte frames, unlisted classes are never complete.
struct LengthRule {
    Tool tool;
    BYTE frameClass;
    std::array<BYTE, 6> lengthCommands;
    // Number of commands in use. The unused places of the array are zero, and without this count
    // they would match command 0.
    int count;
};

// One row per tool and class: ControlFrameLength stops at the first row that matches both, so a
// second row for the same pair would have no effect.
constexpr LengthRule kLengthRules[] = {
    {Tool::Mertok, 0x10, {0x12, 0x13, 0x15, 0x17, 0x21, 0x22}, 6},
    {Tool::Mertok, 0x11, {0x11, 0x12, 0x14, 0x16, 0x17}, 5},
    {Tool::Mertok, 0x12, {0x11, 0x12, 0x14, 0x16, 0x17}, 5},
    {Tool::Mertok, 0x13, {0x11, 0x12, 0x14, 0x16, 0x17}, 5},
    {Tool::Pellan, 0x10, {0x12, 0x13, 0x15, 0x17}, 4},
    {Tool::Pellan, 0x11, {0x11, 0x12, 0x14, 0x16, 0x17}, 5},
};

// The answers a tool's receive step accepts: at least minLength bytes, then class and
// command. nackCommand 0: the answer has no NACK and is merely recognised.
struct AnswerRule {
    Message expected;
    // Counts the whole frame: 6 is a one-byte payload plus STX, class, command, length and ETX,
    // and 13 is the same with eight bytes. It must be at least 3, since JudgeAnswer reads frame[1]
    // and frame[2] after this check alone.
    int minLength;
    BYTE frameClass;
    BYTE ackCommand;
    BYTE nackCommand;
};

constexpr AnswerRule kAnswerRules[] = {
    {Message::NegoStart, 4, 0x10, 0x10, 0},
    {Message::PasswordAck, 4, 0x10, 0x19, 0x20},
    {Message::ServiceAck, 6, 0x10, 0x12, 0x13},
    {Message::VersionInf, 6, 0x10, 0x15, 0},
    {Message::DatabaseRes, 13, 0x10, 0x22, 0},
    {Message::StartAck, 6, 0x10, 0x17, 0},
    {Message::ChecksumAck, 6, 0x11, 0x11, 0x12},
    {Message::RestartAck, 6, 0x11, 0x14, 0},
    {Message::FlashUpAck, 4, 0x11, 0x19, 0},
};

// Output-file texts of the ISDN block kinds, in the order of ToolBlock.
constexpr const char* kToolBlockTexts[] = {
    "NEGO_START    : ",
    "SERVICE_ACK   : ",
    "SERVICE_NACK  : ",
    "VERSION_INF   : ",
    "START_ACK     : ",
    "PASSWORD_ACK   : ",
    "PASSWORD_NACK   : ",
    "DATABASE_RES    : ",
    "CHECKSUM_ACK  : ",
    "CHECKSUM_NACK : ",
    "RESTART_ACK   : ",
    "DATA from MP  : ",
    "DATA_ACK      : ",
    "DATA_NACK     : ",
    "FLASH_UP_ACK  : ",
    "PACKET_FAIL   : ",
    "",
    "INVALID : a data packet was received from MPB not in download service",
    "INVALID : a ack of data was received from MPB not in upload service",
    "INVALID : a nack of data was received from MPB not in upload service",
    "GARBAGE BLOCK : ",
};
// The texts are indexed by the enum value, so a new block kind needs its text at the same
// position. This catches a wrong count, not a wrong order.
static_assert(std::size(kToolBlockTexts) == size_t(ToolBlock::Garbage) + 1);

// Writes the highest byte first, whatever the byte order of the machine: 258 becomes 00 00 01 02.
void PutDword(BYTE* out, DWORD value) {
    out[0] = BYTE(value >> 24);
    out[1] = BYTE(value >> 16);
    out[2] = BYTE(value >> 8);
    out[3] = BYTE(value);
}

// A byte of a received block, or -1 past its end, so that checks on short blocks fail.
int ByteAt(const BYTE* block, int length, int index) { return index < length ? block[index] : -1; }

// Four bytes is the shortest frame: STX, class, command, ETX. After this test block[1] and
// block[2] can be read without a further length check.
bool Framed(const BYTE* block, int length) {
    return block && length >= 4 && block[0] == STX && block[length - 1] == ETX;
}

}  // namespace

const MessageSpec& LayoutOf(Message message) {
    for (const MessageSpec& layout : kMessages) {
        if (layout.message == message) return layout;
    }
    // A message without a row is treated as the first one, NegoStart, so each new Message value
    // needs a row in the table.
    return kMessages[0];
}

// The service argument matters only for in-service messages; for the other kinds the class is
// fixed, which is why their builders pass 0.
BYTE ClassByte(Message message, BYTE service) {
    switch (LayoutOf(message).classKind) {
    case ClassKind::Negotiation: return CLASS_NEGOTIATION;
    case ClassKind::Service: return service;
    case ClassKind::ServiceEnd: return CLASS_SERVICE_END;
    case ClassKind::LinkFailure: return CLASS_LINK_FAILURE;
    }
    return CLASS_NEGOTIATION;
}

// A bare frame is 4 bytes long, one with a length byte 5 plus the payload, one with two length
// bytes 6 plus the payload. Service request 0x11 thus travels as STX, class, 0x11, 1, 0x11, ETX.
// Payload bytes equal to STX or ETX are sent unchanged, so a reader has to go by the length.
CByteArray Build(Message message, BYTE service, const BYTE* payload, int length) {
    const MessageSpec& layout = LayoutOf(message);
    // A null payload is accepted only with length 0, which BuildPasswordReq uses for a missing
    // password.
    if (length < 0 || (length > 0 && !payload)) return {};
    CByteArray frame;
    frame.Add(STX);
    frame.Add(ClassByte(message, service));
    frame.Add(layout.command);
    switch (layout.form) {
    case Form::Bare:
        if (length != 0) return {};
        break;
    case Form::Length1:
        if (length > 0xFF) return {};
        frame.Add(BYTE(length));
        break;
    case Form::Length2:
        if (length > 0xFFFF) return {};
        // The high byte goes first, as AdminDataLength reads it.
        frame.Add(BYTE(length >> 8));
        frame.Add(BYTE(length));
        break;
    }
    for (int i = 0; i < length; ++i) frame.Add(payload[i]);
    frame.Add(ETX);
    return frame;
}

CByteArray BuildPasswordReq(const char* password) {
    // At most four characters are sent and the rest of a longer password is dropped. A null or
    // empty password still gives a frame, with length byte 0.
    const int length = password ? int(strnlen(password, 4)) : 0;
    return Build(Message::PasswordReq, 0, reinterpret_cast<const BYTE*>(password), length);
}

// Tells whether position at lies within the password of a request frame somewhere in bytes. The
// closing ETX is not looked for, so an incomplete frame is recognised too.
bool IsPasswordByte(const BYTE* bytes, int count, int at) {
    const BYTE command = LayoutOf(Message::PasswordReq).command;
    // The password ends at most 255 bytes behind its length byte.
    for (int start = std::max(0, at - 4 - 255); start + 3 < count && start + 4 <= at; ++start) {
        if (bytes[start] != STX || bytes[start + 1] != CLASS_NEGOTIATION || bytes[start + 2] != command) continue;
        // The payload starts four bytes behind STX. With start 0 and length byte 4, positions 4 to
        // 7 belong to the password and 8, the ETX, does not.
        if (at < start + 4 + bytes[start + 3]) return true;
    }
    return false;
}

CByteArray BuildServiceReq(BYTE service) { return Build(Message::ServiceReq, 0, &service, 1); }

CByteArray BuildVersionReq() { return Build(Message::VersionReq, 0); }

// The payload is the address and then the size, four bytes each with the highest first, which
// makes a 13-byte frame.
CByteArray BuildDatabaseInf(DWORD address, DWORD size) {
    BYTE payload[8];
    PutDword(payload, address);
    PutDword(payload + 4, size);
    return Build(Message::DatabaseInf, 0, payload, 8);
}

CByteArray BuildStartReq(BYTE service) { return Build(Message::StartReq, 0, &service, 1); }

CByteArray BuildChecksumInf(BYTE id, WORD sum) {
    // The sum follows the id with its high byte first: id 1 and sum 0x1234 give 01 12 34.
    const BYTE payload[3] = {id, HIBYTE(sum), LOBYTE(sum)};
    return Build(Message::ChecksumInf, SERVICE_SW_UPGRADE, payload, 3);
}

CByteArray BuildRestartReq() {
    const BYTE data = RESTART_FROM_START;
    return Build(Message::RestartReq, SERVICE_SW_UPGRADE, &data, 1);
}

CByteArray BuildFlashUpReq() { return Build(Message::FlashUpReq, SERVICE_SW_UPGRADE); }

// The answer repeats the packet number in four bytes; ClassifyToolBlock compares the same layout
// when such an answer comes in.
CByteArray BuildDataAnswer(BYTE service, DWORD packetNumber, bool ack) {
    BYTE payload[4];
    PutDword(payload, packetNumber);
    return Build(ack ? Message::DataAck : Message::DataNack, service, payload, 4);
}

CByteArray BuildServiceEndInf(BYTE service, BYTE resetFlag) {
    // The class of this message is fixed, so the service being ended travels in the payload.
    const BYTE payload[2] = {service, resetFlag};
    return Build(Message::ServiceEndInf, 0, payload, 2);
}

CByteArray BuildAdminDataPc(const BYTE* data, int length) {
    return Build(Message::AdminDataPc, SERVICE_ADMINISTRATION, data, length);
}

// The result is a yes or no, 1 or 0, and not a byte count: it says whether exactly these length
// bytes form one complete frame for the tool.
int ControlFrameLength(const BYTE* frame, int length, Tool tool) {
    if (!Framed(frame, length)) return 0;
    for (const LengthRule& rule : kLengthRules) {
        if (rule.tool != tool || rule.frameClass != frame[1]) continue;
        for (int i = 0; i < rule.count; ++i) {
            // Length byte 1 requires 6 bytes in all. If only four bytes are given, frame[3] is the
            // ETX itself and the sum cannot come to 4, so the frame counts as incomplete.
            if (rule.lengthCommands[size_t(i)] == frame[2]) return length == frame[3] + 5 ? 1 : 0;
        }
        return length == 4 ? 1 : 0;
    }
    return 0;
}

// Moves the first complete frame to destination and closes the gap in buffer, lowering count to
// match. The return value is the frame's length, or 0 when more bytes are needed. destination must
// have room for limit bytes, the longest frame that can be cut.
int CutControlFrame(BYTE* buffer, int& count, BYTE* destination, int limit, Tool tool) {
    if (!buffer || count <= 0 || limit <= 0) return 0;
    int view = count < limit ? count : limit;
    int start = 0;
    while (start < view && buffer[start] != STX) ++start;
    // Without an STX in view the buffer is left as it is, and count does not change.
    if (start == view) return 0;
    if (start > 0) {
        std::memmove(buffer, buffer + start, size_t(count - start));
        count -= start;
        // Dropping the bytes before STX can bring further bytes within limit, so the view is
        // worked out again.
        view = count < limit ? count : limit;
    }
    for (int end = 1; end < view; ++end) {
        // An ETX may be a data byte. In STX 10 12 01 ETX ETX the first ETX would end a 5-byte
        // frame, but length byte 1 asks for 6, so the search goes on to the second.
        if (buffer[end] != ETX || !ControlFrameLength(buffer, end + 1, tool)) continue;
        const int frameLength = end + 1;
        std::memcpy(destination, buffer, size_t(frameLength));
        std::memmove(buffer, buffer + frameLength, size_t(count - frameLength));
        count -= frameLength;
        return frameLength;
    }
    return 0;
}

// Judges by length, class and command only; the payload is not compared here. A message without a
// rule gives None for whatever frame arrives.
Answer JudgeAnswer(Message expected, const BYTE* frame, int length) {
    for (const AnswerRule& rule : kAnswerRules) {
        if (rule.expected != expected) continue;
        if (!frame || length < rule.minLength || frame[1] != rule.frameClass) return Answer::None;
        // Recognised, not Ack, is the good result for answers that have no NACK, so callers must
        // test for the one that fits the message they expect.
        if (frame[2] == rule.ackCommand) return rule.nackCommand ? Answer::Ack : Answer::Recognised;
        if (rule.nackCommand && frame[2] == rule.nackCommand) return Answer::Nack;
        return Answer::None;
    }
    return Answer::None;
}

CString VersionText(const BYTE* frame, int length) {
    if (!frame || length < 5) return {};
    int n = frame[3];
    // The text can take no more than the bytes between the length byte and ETX: a 9-byte frame
    // that states 10 yields at most 4 characters. A zero byte ends the text earlier.
    if (n > length - 5) n = length - 5;
    const char* text = reinterpret_cast<const char*>(frame + 4);
    return CString(text, int(strnlen(text, size_t(n))));
}

// Sorts a received block by class first and command second. Mismatch means a known command whose
// payload differs from what the caller expects; Garbage means bad framing, or a class or command
// with no meaning for this tool and service.
ToolBlock ClassifyToolBlock(const BYTE* block, int length, const ToolBlockExpectation& expected) {
    if (!Framed(block, length)) return ToolBlock::Garbage;
    const BYTE frameClass = block[1];
    const BYTE command = block[2];
    auto at = [&](int index) { return ByteAt(block, length, index); };
    const bool mertok = expected.tool == Tool::Mertok;

    if (frameClass == CLASS_NEGOTIATION) {
        // Computed once for the three answers that repeat the service number. On a short block at
        // gives -1, which equals no byte value, so the test fails without reading past the end.
        const bool forService = at(3) == 1 && at(4) == expected.service;
        switch (command) {
        case 0x10: return ToolBlock::NegoStart;
        case 0x12: return forService ? ToolBlock::ServiceAck : ToolBlock::Mismatch;
        case 0x13: return forService ? ToolBlock::ServiceNack : ToolBlock::Mismatch;
        case 0x15: return ToolBlock::VersionInf;
        case 0x17: return forService ? ToolBlock::StartAck : ToolBlock::Mismatch;
        case 0x19: return ToolBlock::PasswordAck;
        case 0x20: return ToolBlock::PasswordNack;
        case 0x22: return mertok ? ToolBlock::DatabaseRes : ToolBlock::Garbage;
        default: return ToolBlock::Garbage;
        }
    }
    // In-service frames carry the service number as their class, so a frame of another service
    // does not get in here and mostly ends as Garbage.
    if (frameClass == expected.service) {
        switch (command) {
        case 0x11:
        case 0x12:
            // ACK and NACK both have to name the checksum that was sent; one for another id is a
            // Mismatch either way.
            if (at(3) != 1 || at(4) != expected.checksumId) return ToolBlock::Mismatch;
            return command == 0x11 ? ToolBlock::ChecksumAck : ToolBlock::ChecksumNack;
        case 0x14:
            return at(3) == 1 && at(4) == expected.restartByte ? ToolBlock::RestartAck : ToolBlock::Mismatch;
        case 0x15:
            if (!mertok) return ToolBlock::Garbage;
            return expected.service == SERVICE_DB_DOWNLOAD ? ToolBlock::DataPacket
                                                            : ToolBlock::DataPacketNotDownload;
        case 0x16:
        case 0x17: {
            const bool ack = command == 0x16;
            // For Mertok the service is tested before the packet number, so outside the upload
            // service even a matching number gives the NotUpload kinds. Pellan goes straight on to
            // the number.
            if (mertok && expected.service != SERVICE_DB_UPLOAD)
                return ack ? ToolBlock::DataAckNotUpload : ToolBlock::DataNackNotUpload;
            if (at(3) != 4) return ToolBlock::Mismatch;
            BYTE number[4];
            PutDword(number, expected.packetNumber);
            for (int i = 0; i < 4; ++i) {
                // All four bytes must agree: for packet 258 the block has to hold 00 00 01 02 from
                // index 4 on.
                if (at(4 + i) != number[i]) return ToolBlock::Mismatch;
            }
            return ack ? ToolBlock::DataAck : ToolBlock::DataNack;
        }
        case 0x19: return ToolBlock::FlashUpAck;
        default: return ToolBlock::Garbage;
        }
    }
    if (frameClass == CLASS_LINK_FAILURE && command == 0x10) return ToolBlock::PacketFail;
    return ToolBlock::Garbage;
}

// The index is not checked, so kind must be one of the enum's values.
const char* ToolBlockText(ToolBlock kind) { return kToolBlockTexts[size_t(kind)]; }

// The administration counterpart of ClassifyToolBlock. In data mode the negotiation answers are no
// longer looked at and give Other, while data and link failure are recognised in both modes.
AdminBlock ClassifyAdminBlock(const BYTE* block, int length, bool dataMode) {
    if (!Framed(block, length)) return AdminBlock::Other;
    auto at = [&](int index) { return ByteAt(block, length, index); };
    if (!dataMode && block[1] == CLASS_NEGOTIATION) {
        const bool forAdministration = at(3) == 1 && at(4) == SERVICE_ADMINISTRATION;
        switch (block[2]) {
        case 0x10: return AdminBlock::NegoStart;
        case 0x12: return forAdministration ? AdminBlock::ServiceAck : AdminBlock::NotTaken;
        case 0x13: return forAdministration ? AdminBlock::ServiceNack : AdminBlock::NotTaken;
        case 0x15: return AdminBlock::VersionInf;
        case 0x17: return forAdministration ? AdminBlock::StartAck : AdminBlock::NotTaken;
        // An unlisted negotiation command leaves the switch and still goes through the tests
        // below.
        default: break;
        }
    }
    if (block[1] == SERVICE_ADMINISTRATION && block[2] == 0x11) return AdminBlock::DataMpb;
    if (block[1] == CLASS_LINK_FAILURE && block[2] == 0x10) return AdminBlock::PacketFail;
    return AdminBlock::Other;
}

// Returns the payload length the frame states, not the number of bytes received: 01 2C gives 300.
// A block too short for its two length bytes and ETX gives -1, which keeps it apart from a stated
// length of 0.
int AdminDataLength(const BYTE* frame, int length) {
    if (!frame || length < 5) return -1;
    return (int(frame[3]) << 8) | frame[4];
}

}  // namespace ControlFrame
