/*
 * Builds the log-on and control requests of command group 0x20 and decodes their replies by hand,
 * since their shapes differ from one another. An export makes a temporary builder, which appends
 * the code and any payload and sends it under a trace label. Receive finds the reply's row by
 * code, and the row's kind selects the length check, the data posted and the number of bytes to
 * move on. A log-on first resets the link's reply assembly, and a version reply also fills the MPB
 * version buffer.
 */
#include "LogReceiver.h"

#include <memory>

#include "engine/MpbVersion.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/LogRequests.h"
#include "link/FrameSecrets.h"

namespace {
constexpr BYTE kGroup = 0x20;

// Requests: the code and trace label of each; the payload is the code, then what
// the builder below adds.
struct LogRequest {
    WORD code;
    const char* label;
};
constexpr LogRequest kLogOnReq{0x2001, "LogOn Request"};
constexpr LogRequest kLogOffReq{0x2006, "Log Off Request"};
constexpr LogRequest kLogStateReq{0x2009, "LOG ON State Request"};
constexpr LogRequest kLogVersionReq{0x200C, "Log Version Request"};
constexpr LogRequest kLogOnCommand{0x2010, "Log On Command"};
constexpr LogRequest kMpbVersionReq{0x2013, "Log MPB Version Request"};
// The special command has the counted record of the other groups.
constexpr RequestLayout kSpecialCommand{0x2015, "Special CMD Attribute Req", true, RequestSends::Data,
                                        RequestSends::Data, RequestSends::Data};

// Replies, by code. Event: 2 bytes, posted as a log-on event without an array.
// Refused: 3 bytes with a reason. Version: counted text. Special: counted answer.
enum class LogReplyKind { Event, Refused, Version, Special };
struct LogReply {
    WORD code;
    LogReplyKind kind;
    const char* label;
    bool monitorCopy;
};
// The codes must stay distinct, as Receive looks rows up by code alone. Labels do repeat: 0x2007
// and 0x200B share one, and so do 0x2005 and 0x2008.
constexpr LogReply kLogReplies[] = {
    {0x2004, LogReplyKind::Event, "LOG ON ACK RECEIVE", true},
    {0x2005, LogReplyKind::Refused, "LOG ON NACK RECEIVE", true},
    {0x2007, LogReplyKind::Event, "LOG OFF ACK RECEIVE", true},
    {0x2008, LogReplyKind::Event, "LOG ON NACK RECEIVE", false},
    {0x200A, LogReplyKind::Event, "LOG ON STATE RECEIVE", false},
    {0x200B, LogReplyKind::Event, "LOG OFF ACK RECEIVE", false},
    {0x2014, LogReplyKind::Version, "MPB VERSIION RECEIVE", true},
    {0x2016, LogReplyKind::Special, "Special CMD RECEIVE", false},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CLogReceiver>(app, mainWnd);
    });

// The password's keys, after the code and their count, are never recorded: each shows
// as "**" in the trace window and the trace files.
const bool keysSecret = RegisterSecretBytes(RecordKind::Request, kLogOnReq.code, [](const BYTE* record, int available) {
    // The count is at offset 2, after the two bytes of the code. A count of 4 gives the span 3 to
    // 7, which is the keys at offsets 3 to 6; below 3 bytes there is no count to read and the span
    // is empty.
    return available < 3 ? SecretSpan{} : SecretSpan{3, 3 + record[2]};
});

int SendCode(CRequestEncoder& buffer, const LogRequest& request) {
    buffer.AppendWord(request.code);
    return buffer.SendRequest(request.label);
}
}  // namespace

// Builders.

int CLogBuilders::LogOnReq(const CByteArray& keys) {
    AppendWord(kLogOnReq.code);
    // The count has to follow the code directly and the keys the count, because the secret span
    // above is worked out from these offsets.
    Add(BYTE(keys.GetSize()));
    AppendBytes(keys);
    return SendRequest(kLogOnReq.label);
}

int CLogBuilders::LogOffReq() { return SendCode(*this, kLogOffReq); }
int CLogBuilders::LogStateReq() { return SendCode(*this, kLogStateReq); }
int CLogBuilders::SendLogVersionReq() { return SendCode(*this, kLogVersionReq); }
int CLogBuilders::LogOnCommand() { return SendCode(*this, kLogOnCommand); }
int CLogBuilders::SendSysiMpbverLReq() { return SendCode(*this, kMpbVersionReq); }

int CLogBuilders::SendSpecialCommand(BYTE first, BYTE op, int value, const CByteArray& data) {
    // The low byte of value leads the data, so 300 goes out as 44.
    CByteArray record{BYTE(value & 0xFF)};
    record.Append(data);
    return SendRecord(kSpecialCommand, first, op, record);
}

// Exports.

int CLogExports::LogOnReq(CByteArray& keys) {
    // Nothing of the session before this log-on may complete a reply of the new one.
    if (CProtocolEngine* engine = CProtocolEngine::Get()) engine->GetLinkManager().ResetReplyAssembly();
    // Without an engine the reset is skipped, but the request is still built.
    return CLogBuilders().LogOnReq(keys);
}
int CLogExports::LogOffReq() { return CLogBuilders().LogOffReq(); }
int CLogExports::LogStateReq() { return CLogBuilders().LogStateReq(); }
int CLogExports::SendLogVersionReq() { return CLogBuilders().SendLogVersionReq(); }
int CLogExports::LogOnCommand() { return CLogBuilders().LogOnCommand(); }
int CLogExports::SendSysiMpbverLReq() { return CLogBuilders().SendSysiMpbverLReq(); }
int CLogExports::SendSpecialCommand(BYTE first, BYTE op, int value, CByteArray& data) {
    return CLogBuilders().SendSpecialCommand(first, op, value, data);
}

// Receiver.

void CLogReceiver::TraceReply(CString label, const CByteArray& payload) { TraceReplyLines(label, payload); }

// Returns how many bytes from pos this reply takes up, or kEndOfWalk when the code is not in the
// table or the count byte of a counted reply is not there.
int CLogReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    const LogReply* reply = nullptr;
    for (const LogReply& r : kLogReplies)
        if (r.code == code) reply = &r;
    if (!reply) return kEndOfWalk;

    const int remaining = payload.GetSize() - pos;
    const BYTE* record = payload.GetData() + pos;
    // Called after the length checks, so a reply that is cut short is neither traced nor copied.
    // It passes the whole payload, not just the part from pos.
    auto traced = [&] {
        TraceReply(reply->label, payload);
        if (reply->monitorCopy) CopyReplyToMonitor(payload);
    };

    switch (reply->kind) {
    case LogReplyKind::Event:
        if (remaining >= 2) {
            traced();
            Post(WM_PROTOCOL_LOGON_EVENT, code);
        }
        // The fixed length is returned even when the bytes ran short and nothing was posted.
        return 2;
    case LogReplyKind::Refused:
        if (remaining >= 3) {
            auto array = std::make_unique<CReplyArray>();
            array->AddByte(0, record[2]);
            traced();
            Post(WM_PROTOCOL_LOGON_EVENT, code, std::move(array));
        }
        return 3;
    case LogReplyKind::Version: {
        if (remaining < 3) return kEndOfWalk;
        const int n = record[2];
        // A text cut short is dropped but its declared length is still returned: a count of 10
        // with 8 bytes left gives 13.
        if (remaining < n + 3) return n + 3;
        auto array = std::make_unique<CReplyArray>();
        CByteArray text;
        for (int i = 0; i < n; ++i) {
            array->AddByte(i, record[3 + i]);
            text.Add(record[3 + i]);
        }
        // The buffer is filled before the message is posted, so a handler of that message finds
        // the new version in place.
        SetMpbVersionBuffer(text);
        traced();
        Post(WM_PROTOCOL_REPLY, 0, std::move(array));
        return n + 3;
    }
    case LogReplyKind::Special: {
        if (remaining < 3) return kEndOfWalk;
        const int n = record[2];
        // The second test makes 7 bytes from pos the minimum for short counts too, which keeps the
        // read of record[4] inside the payload. With a count of 2 and 5 bytes left, the reply is
        // skipped by returning 5.
        if (remaining < n + 3 || (n < 4 && remaining < 7)) return n + 3;
        auto array = std::make_unique<CReplyArray>();
        array->AddByte(0, BYTE(n));
        array->AddByte(1, record[4]);
        // The last byte of the record is at offset n + 2, so a count of 6 adds offsets 7 and 8,
        // and a count of 4 or less adds nothing. The bytes at offsets 3, 5 and 6 are not posted.
        for (int i = 7; i <= n + 2; ++i) array->Add(record[i]);
        traced();
        Post(WM_PROTOCOL_LOGON_EVENT, code, std::move(array));
        return n + 3;
    }
    }
    return kEndOfWalk;
}
