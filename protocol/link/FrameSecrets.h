#pragma once
// What of a frame may be written down. The packet trace, its files and the ISDN
// session's files record the frames that go out and come in; a few records carry an
// access secret (the administration password, a board's trace password), whose bytes
// are recorded as "**" and never as they are. Each command group registers, per record
// code, where its secret lies; every recorder takes its copy from here. What goes on the
// wire is never touched.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/WinTypes.h"
#include "link/LinkFrameParser.h"

// A record's secret: the bytes first to end (exclusive), counted from its first code
// byte. The rule sees the record's bytes that were received (available, at least 2): as
// they arrive, one more at each call, so what it reads lies before the secret.
struct SecretSpan {
    int first = 0;
    int end = 0;
};
using SecretRule = SecretSpan (*)(const BYTE* record, int available);

enum class RecordKind : BYTE { Request, Reply };
bool RegisterSecretBytes(RecordKind kind, WORD code, SecretRule rule);

// Bytes as they may be recorded: a secret byte is empty.
using RecordedBytes = std::vector<std::optional<BYTE>>;
using RecordedSpan = std::span<const std::optional<BYTE>>;

// A request payload: one record, from its first byte.
RecordedBytes RecordedRequest(const BYTE* payload, int length);
// A reply payload. Records follow each other there, and how long each is only its
// receiver knows; a secret is looked for at every offset, so that none is missed
// whatever comes before it.
RecordedBytes RecordedReplies(const BYTE* payload, int length);
// Link frames among other bytes (a block of the ISDN session), each byte as a link
// receiver would take it (below), from a receiver of its own.
RecordedBytes RecordedFrames(const BYTE* bytes, int length, RecordKind kind);

// A payload's bytes decided one at a time, each from the bytes up to it: a record's code
// and offset are known before any secret byte of it arrives.
class CPayloadSecrets {
public:
    explicit CPayloadSecrets(RecordKind kind) : m_kind(kind) {}
    // A payload of length bytes begins.
    void Start(int length);
    // payload holds the count bytes received so far; whether the last of them is secret.
    bool IsSecret(const BYTE* payload, int count);
    // Whether every byte to come is decided alike where no record was begun: as many to
    // come after the same last byte (payload holds the bytes received so far).
    bool DecidesAlike(std::span<const BYTE> payload, const CPayloadSecrets& other,
                      std::span<const BYTE> otherPayload) const;
    bool operator==(const CPayloadSecrets&) const = default;

private:
    struct RuledRecord {
        int at;
        SecretRule rule;
        bool operator==(const RuledRecord&) const = default;
    };
    RecordKind m_kind;
    int m_length = 0;
    std::vector<RuledRecord> m_records;
};

// Link bytes as a link receiver reads them: one stream across the blocks that carry them,
// parsed as the receiver parses them, each byte recorded as it arrives. A frame whose
// bytes are split over several blocks is so masked as one; a copy goes on from where
// this stream stands.
class CRecordedLinkBytes {
public:
    explicit CRecordedLinkBytes(RecordKind kind) : m_secrets(kind) {}
    std::optional<BYTE> Take(BYTE b);
    void Reset() { m_parser.ResetReceiveState(); }
    // Within no frame: none begun yet, or the last one ended or broke.
    bool Idle() const { return m_parser.State() == 0; }
    // Where each next byte is decided alike.
    bool operator==(const CRecordedLinkBytes& other) const;
    // Where each next byte is decided alike as secret or not, whatever the frame's check
    // and address make of it: in the header, at the same step; in the payload, as many
    // bytes still to come after the same last byte, no record begun, or the same records.
    bool DecidesAlike(const CRecordedLinkBytes& other) const;
    // No byte to come can be secret: the payload is over.
    bool PastPayload() const { return m_parser.State() > 5; }

private:
    CLinkFrameParser m_parser;
    CPayloadSecrets m_secrets;
};

// Bytes with nothing secret in them.
RecordedBytes RecordedAsTheyAre(const BYTE* bytes, int length);

// One byte in a printf format for one byte ("%02x  ", " %c" and the like); a secret byte
// as "**" in place of what the format makes of it.
std::string RecordedByteText(std::optional<BYTE> b, const char* format);
// Every byte so, one after the other.
std::string RecordedBytesText(RecordedSpan bytes, const char* format);
