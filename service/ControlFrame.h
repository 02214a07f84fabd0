#pragma once
// The service frame spoken with the MPB's transfer and administration services:
// STX, class, command, for the commands that carry data a length and the payload, ETX;
// no check byte, numbers most significant byte first.
//
// This pair of files depends on the platform core only: the library service_frame, which
// the protocol library (for its ISDN session) and the transfer tools both link.
#include "core/CString.h"
#include "core/Collections.h"
#include "core/WinTypes.h"

// The service asked for in SERVICE_REQ and START_REQ; inside a service it is the class byte.
enum ServiceCode : BYTE {
    SERVICE_SW_UPGRADE = 0x11,
    SERVICE_DB_UPLOAD = 0x12,
    SERVICE_DB_DOWNLOAD = 0x13,
    SERVICE_ADMINISTRATION = 0x14,
};

namespace ControlFrame {

inline constexpr BYTE STX = 0x02;
inline constexpr BYTE ETX = 0x03;

inline constexpr BYTE CLASS_NEGOTIATION = 0x10;
inline constexpr BYTE CLASS_LINK_FAILURE = 0xEE;
inline constexpr BYTE CLASS_SERVICE_END = 0xFF;

// CHECKSUM_INF ids: the boot ROM check carries the sum 0, the image check the image's sum.
inline constexpr BYTE CHECKSUM_BOOT_ROM = 0x10;
inline constexpr BYTE CHECKSUM_IMAGE = 0x11;
// RESTART_REQ's data byte: the MPB takes the image again from its start.
inline constexpr BYTE RESTART_FROM_START = 0x10;

// The tools' frame readers copy a frame into a destination of this size.
inline constexpr int READ_LIMIT = 64;

enum class Message {
    NegoStart,
    PasswordReq,
    PasswordAck,
    PasswordNack,
    ServiceReq,
    ServiceAck,
    ServiceNack,
    VersionReq,
    VersionInf,
    DatabaseInf,
    DatabaseRes,
    StartReq,
    StartAck,
    ChecksumInf,
    ChecksumAck,
    ChecksumNack,
    RestartReq,
    RestartAck,
    FlashUpReq,
    FlashUpAck,
    DataAck,
    DataNack,
    ServiceEndInf,
    PacketFail,
    // The administration service's data frames, with a two-byte length.
    AdminDataPc,
    AdminDataMpb,
};

// Where a message's class byte comes from.
enum class ClassKind { Negotiation, Service, ServiceEnd, LinkFailure };
// What follows the command byte.
enum class Form { Bare, Length1, Length2 };

struct MessageSpec {
    Message message;
    const char* name;
    ClassKind classKind;
    BYTE command;
    Form form;
};

const MessageSpec& LayoutOf(Message message);

// The class byte of a message; service is used by the messages inside a service.
BYTE ClassByte(Message message, BYTE service);

// A whole frame of the message; an empty array when the payload does not fit its form
// (a bare message with a payload, more than 255 or 65535 bytes).
CByteArray Build(Message message, BYTE service, const BYTE* payload = nullptr, int length = 0);

// The frames a tool or the protocol library sends.
CByteArray BuildPasswordReq(const char* password);  // 4 characters, or none (null or "")
CByteArray BuildServiceReq(BYTE service);
CByteArray BuildVersionReq();
CByteArray BuildDatabaseInf(DWORD address, DWORD size);
CByteArray BuildStartReq(BYTE service);
CByteArray BuildChecksumInf(BYTE id, WORD sum);
CByteArray BuildRestartReq();
CByteArray BuildFlashUpReq();
CByteArray BuildDataAnswer(BYTE service, DWORD packetNumber, bool ack);
CByteArray BuildServiceEndInf(BYTE service, BYTE resetFlag);
CByteArray BuildAdminDataPc(const BYTE* data, int length);

// Whether bytes[at] is one of the password's characters in a PASSWORD_REQ that begins
// anywhere in bytes[0..count): a trace shows those as "**", never as they are.
bool IsPasswordByte(const BYTE* bytes, int count, int at);

// Whose frame readers: the two tools know different commands with a length byte.
enum class Tool { Mertok, Pellan };

// 1 when frame[0..length) is complete and well-formed for its class and command by
// the tool's rule, else 0. Classes the rule does not know are never complete.
int ControlFrameLength(const BYTE* frame, int length, Tool tool);

// Cuts the first whole frame out of the first count bytes of a receive buffer, looking at
// no more than limit bytes: bytes before the first STX are dropped, and after it every
// ETX that the tool's rule accepts ends the frame (any other ETX is data). The frame is
// copied to destination (room for limit bytes) and removed from the buffer, the bytes
// behind it moving to the front. Returns the frame's length, or 0 when none is whole yet;
// count follows what was dropped or removed.
int CutControlFrame(BYTE* buffer, int& count, BYTE* destination, int limit, Tool tool);

// How a frame read by a tool's receive step answers what the step expected.
enum class Answer { None, Recognised, Ack, Nack };

// Judges a frame against the expected answer (NegoStart, PasswordAck, ServiceAck,
// VersionInf, DatabaseRes, StartAck, ChecksumAck, RestartAck or FlashUpAck; each *Ack also
// stands for its NACK). A frame too short for the answer, of another class or command,
// or no frame (length below 1) is None.
Answer JudgeAnswer(Message expected, const BYTE* frame, int length);

// The version text of a VERSION_INF: its length byte, bounded by the bytes received.
CString VersionText(const BYTE* frame, int length);

// A tool's view of one ISDN data block.
enum class ToolBlock {
    NegoStart,
    ServiceAck,
    ServiceNack,
    VersionInf,
    StartAck,
    PasswordAck,
    PasswordNack,
    DatabaseRes,
    ChecksumAck,
    ChecksumNack,
    RestartAck,
    DataPacket,
    DataAck,
    DataNack,
    FlashUpAck,
    PacketFail,
    Mismatch,               // a known answer whose check failed: ignored without output
    DataPacketNotDownload,  // Mertok: the system's data packet outside a download
    DataAckNotUpload,       // Mertok: DATA_ACK outside an upload
    DataNackNotUpload,      // Mertok: DATA_NACK outside an upload
    Garbage,
};

// What the decoder compares a block with: the session's service byte, the checksum id
// and restart byte last sent, and the number of the last data packet sent.
struct ToolBlockExpectation {
    Tool tool = Tool::Mertok;
    BYTE service = 0;
    BYTE checksumId = 0;
    BYTE restartByte = 0;
    DWORD packetNumber = 0;
};

ToolBlock ClassifyToolBlock(const BYTE* block, int length, const ToolBlockExpectation& expected);
// The output-file text of a block kind ("NEGO_START    : ", "GARBAGE BLOCK : ", the INVALID
// texts); empty for Mismatch.
const char* ToolBlockText(ToolBlock kind);

// The protocol library's view of one ISDN data block of the administration service.
enum class AdminBlock {
    NegoStart,
    ServiceAck,
    ServiceNack,
    VersionInf,
    StartAck,
    NotTaken,  // a negotiation answer for another service
    DataMpb,
    PacketFail,
    Other,     // none of these: a piece of a split frame
};

// Negotiation answers count only before data mode. A caller in incomplete mode reassembles
// every block that is not a negotiation answer.
AdminBlock ClassifyAdminBlock(const BYTE* block, int length, bool dataMode);

// The data length a DATA_PC or DATA_MPB header carries (bytes 3 and 4), or -1 when the
// block is shorter than the header.
int AdminDataLength(const BYTE* frame, int length);

}  // namespace ControlFrame
