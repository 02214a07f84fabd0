#include "FrameSecrets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "link/LinkFrameParser.h"

namespace {
// The command groups that have a rule: the offsets of a reply are looked at one by one,
// and most are passed over here without the lock.
std::array<std::atomic<bool>, 256> g_groupsWithRules{};
std::mutex g_rulesMutex;
std::map<std::pair<RecordKind, WORD>, SecretRule>& Rules() {
    static std::map<std::pair<RecordKind, WORD>, SecretRule> rules;
    return rules;
}

SecretRule FindRule(RecordKind kind, WORD code) {
    if (!g_groupsWithRules[HIBYTE(code)]) return nullptr;
    std::lock_guard lock(g_rulesMutex);
    const auto it = Rules().find({kind, code});
    return it == Rules().end() ? nullptr : it->second;
}

RecordedBytes MaskedPayload(RecordKind kind, const BYTE* payload, int length) {
    RecordedBytes out = RecordedAsTheyAre(payload, length);
    CPayloadSecrets secrets(kind);
    secrets.Start(length);
    for (int i = 0; i < length; ++i)
        if (secrets.IsSecret(payload, i + 1)) out[size_t(i)].reset();
    return out;
}
}  // namespace

bool RegisterSecretBytes(RecordKind kind, WORD code, SecretRule rule) {
    std::lock_guard lock(g_rulesMutex);
    Rules()[{kind, code}] = rule;
    g_groupsWithRules[HIBYTE(code)] = true;
    return true;
}

RecordedBytes RecordedAsTheyAre(const BYTE* bytes, int length) {
    RecordedBytes out;
    if (!bytes || length <= 0) return out;
    out.assign(bytes, bytes + length);
    return out;
}

RecordedBytes RecordedRequest(const BYTE* payload, int length) {
    return MaskedPayload(RecordKind::Request, payload, length);
}

RecordedBytes RecordedReplies(const BYTE* payload, int length) {
    return MaskedPayload(RecordKind::Reply, payload, length);
}

RecordedBytes RecordedFrames(const BYTE* bytes, int length, RecordKind kind) {
    RecordedBytes out;
    if (!bytes || length <= 0) return out;
    out.reserve(size_t(length));
    CRecordedLinkBytes stream(kind);
    for (int i = 0; i < length; ++i) out.push_back(stream.Take(bytes[i]));
    return out;
}

void CPayloadSecrets::Start(int length) {
    m_length = length;
    m_records.clear();
}

bool CPayloadSecrets::IsSecret(const BYTE* payload, int count) {
    const int last = count - 1;
    // A record's code is whole with its second byte. A request is one record; in a reply a
    // record may begin at any offset.
    if (last >= 1 && (m_kind == RecordKind::Reply || last == 1))
        if (const SecretRule rule = FindRule(m_kind, WORD(payload[last - 1] << 8 | payload[last])))
            m_records.push_back({last - 1, rule});
    for (const RuledRecord& record : m_records) {
        const SecretSpan span = record.rule(payload + record.at, count - record.at);
        const int first = record.at + std::max(span.first, 0), end = std::min(record.at + span.end, m_length);
        if (last >= first && last < end) return true;
    }
    return false;
}

bool CPayloadSecrets::DecidesAlike(std::span<const BYTE> payload, const CPayloadSecrets& other,
                                   std::span<const BYTE> otherPayload) const {
    // Records begun are compared whole by the frames' own equality.
    if (m_kind != other.m_kind || !m_records.empty() || !other.m_records.empty() ||
        m_length - int(payload.size()) != other.m_length - int(otherPayload.size()))
        return false;
    // A record's code may begin with the last byte.
    return payload.empty() == otherPayload.empty() && (payload.empty() || payload.back() == otherPayload.back());
}

std::optional<BYTE> CRecordedLinkBytes::Take(BYTE b) {
    const bool payloadByte = m_parser.InPayload();
    m_parser.ParseFrameByte(b);
    if (!payloadByte) {
        if (m_parser.InPayload()) m_secrets.Start(m_parser.PayloadLength());
        return b;
    }
    const std::span<const BYTE> payload = m_parser.PayloadSoFar();
    if (m_secrets.IsSecret(payload.data(), int(payload.size()))) return std::nullopt;
    return b;
}

bool CRecordedLinkBytes::operator==(const CRecordedLinkBytes& other) const {
    // The records found count only while a payload is read; the next payload starts anew.
    return m_parser.SameState(other.m_parser) && (!m_parser.InPayload() || m_secrets == other.m_secrets);
}

bool CRecordedLinkBytes::DecidesAlike(const CRecordedLinkBytes& other) const {
    if (m_parser.State() != other.m_parser.State()) return false;
    return !m_parser.InPayload() || *this == other ||
           m_secrets.DecidesAlike(m_parser.PayloadSoFar(), other.m_secrets, other.m_parser.PayloadSoFar());
}

std::string RecordedByteText(std::optional<BYTE> b, const char* format) {
    char text[16];
    if (b) {
        std::snprintf(text, sizeof text, format, *b);
        return text;
    }
    // The conversion ("%02x", "%c") becomes "**"; the rest of the format stays.
    std::string masked = format;
    const size_t start = masked.find('%');
    if (start == std::string::npos) return masked;
    size_t stop = start + 1;
    while (stop < masked.size() && !std::isalpha(static_cast<unsigned char>(masked[stop]))) ++stop;
    return masked.replace(start, std::min(stop + 1, masked.size()) - start, "**");
}

std::string RecordedBytesText(RecordedSpan bytes, const char* format) {
    std::string text;
    for (const std::optional<BYTE>& b : bytes) text += RecordedByteText(b, format);
    return text;
}
