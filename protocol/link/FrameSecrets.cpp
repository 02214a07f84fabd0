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

// Empties the secret bytes of the record at offset at, when its code has a rule.
void MaskRecord(RecordKind kind, const BYTE* payload, int length, int at, RecordedBytes& out) {
    if (at + 2 > length) return;
    const SecretRule rule = FindRule(kind, WORD(payload[at] << 8 | payload[at + 1]));
    if (!rule) return;
    const SecretSpan span = rule(payload + at, length - at);
    const int first = at + std::max(span.first, 0), end = std::min(at + span.end, length);
    for (int i = first; i < end; ++i) out[size_t(i)].reset();
}

RecordedBytes MaskedPayload(RecordKind kind, const BYTE* payload, int length) {
    RecordedBytes out = RecordedAsTheyAre(payload, length);
    if (kind == RecordKind::Request) MaskRecord(kind, payload, length, 0, out);
    else
        for (int at = 0; at + 2 <= length; ++at) MaskRecord(kind, payload, length, at, out);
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
    RecordedBytes out = RecordedAsTheyAre(bytes, length);
    // The parser hands over a whole frame at its last byte; its payload lies just before
    // the check byte.
    int at = 0;
    CLinkFrameParser parser([&](WORD, const BYTE* payload, int payloadLength) {
        const int first = at - 1 - payloadLength;
        const RecordedBytes masked = MaskedPayload(kind, payload, payloadLength);
        std::copy(masked.begin(), masked.end(), out.begin() + first);
    });
    for (; at < int(out.size()); ++at) parser.ParseFrameByte(bytes[at]);
    return out;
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
