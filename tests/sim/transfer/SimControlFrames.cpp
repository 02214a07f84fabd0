/*
 * Cuts a tool's frames out of a byte stream and builds the answers to them. Add collects bytes up
 * to a bound, and Next matches them against a table of known class and command pairs, which also
 * tells whether a length byte follows. Next gives one frame per call, so it is called until it
 * returns false.
 */
#include "SimControlFrames.h"

#include <algorithm>

namespace SimControl {
namespace {

// A class byte that stands for whatever service the frame belongs to.
constexpr int kAnyService = -1;

// The class is an int so that kAnyService, -1, can never equal a received byte.
struct InboundRule {
    int frameClass;
    BYTE command;
    SimTransferStep step;
    bool withLength;
};

// Every frame a tool sends to the system. CHECKSUM_INF is the boot ROM step until its
// id byte says otherwise.
constexpr InboundRule kInbound[] = {
    {NEGOTIATION, 0x18, SimTransferStep::Password, true},   {NEGOTIATION, 0x11, SimTransferStep::Service, true},
    {NEGOTIATION, 0x14, SimTransferStep::Version, false},   {NEGOTIATION, 0x21, SimTransferStep::DatabaseInfo, true},
    {NEGOTIATION, 0x16, SimTransferStep::Start, true},      {kAnyService, 0x10, SimTransferStep::BootRomCheck, true},
    {kAnyService, 0x13, SimTransferStep::Restart, true},    {kAnyService, 0x18, SimTransferStep::FlashUp, false},
    {SERVICE_END, 0x10, SimTransferStep::ServiceEnd, true},
};

// Enough for the longest frame a tool sends (a length byte of 255) and some noise.
constexpr size_t kBacklog = 1024;

bool IsService(BYTE b) { return b == UPGRADE || b == UPLOAD || b == DOWNLOAD; }

// The class decides between equal commands: 0x10 0x18 is the password, while 0x13 0x18 matches the
// any-service rule for FlashUp.
const InboundRule* FindRule(BYTE frameClass, BYTE command) {
    for (const InboundRule& rule : kInbound) {
        const bool classMatches =
            rule.frameClass == kAnyService ? IsService(frameClass) : rule.frameClass == frameClass;
        if (classMatches && rule.command == command) return &rule;
    }
    return nullptr;
}

}  // namespace

void FrameReader::Add(const BYTE* bytes, int count) {
    if (!bytes || count <= 0) return;
    const size_t room = kBacklog - std::min(kBacklog, m_buffer.size());
    const size_t taken = std::min(room, size_t(count));
    // With 1000 bytes held and 100 arriving, 24 are kept and 76 count as skipped.
    m_skipped += int(size_t(count) - taken);
    m_buffer.insert(m_buffer.end(), bytes, bytes + taken);
}

bool FrameReader::Next(Frame& frame) {
    size_t at = 0;
    bool found = false;
    while (!found && at < m_buffer.size()) {
        const size_t left = m_buffer.size() - at;
        const BYTE* b = m_buffer.data() + at;
        const InboundRule* rule = left >= 3 && b[0] == STX ? FindRule(b[1], b[2]) : nullptr;
        // Too short to judge: the bytes stay in the buffer until more arrive.
        if (b[0] == STX && left < 3) break;
        if (!rule) {
            ++at;
            ++m_skipped;
            continue;
        }
        if (rule->withLength && left < 4) break;
        // Five bytes surround the data: STX, class, command, length and ETX. A length byte of 3
        // makes a frame of 8 bytes, the largest, 255, one of 260.
        const size_t length = rule->withLength ? size_t(b[3]) + 5 : 4;
        if (left < length) break;
        // Only the STX is given up, not the whole span, because a real frame may start inside what
        // a false length covered.
        if (b[length - 1] != ETX) {
            ++at;
            ++m_skipped;
            continue;
        }
        frame = Frame{};
        frame.frameClass = b[1];
        frame.command = b[2];
        frame.step = rule->step;
        if (rule->withLength) frame.payload.assign(b + 4, b + length - 1);
        frame.bytes.assign(b, b + length);
        if (frame.step == SimTransferStep::BootRomCheck && !frame.payload.empty() && frame.payload[0] == CHECK_IMAGE)
            frame.step = SimTransferStep::ImageCheck;
        at += length;
        found = true;
    }
    // Skipped bytes go even when no frame was found, so the next call does not count them again;
    // an unfinished frame stays at the front.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(at));
    return found;
}

std::vector<BYTE> FrameReader::TakeBacklog() {
    std::vector<BYTE> rest;
    rest.swap(m_buffer);
    return rest;
}

// The length goes into one byte, so a payload may have at most 255 bytes. Without withLength the
// payload is left out altogether.
std::vector<BYTE> Answer(BYTE frameClass, BYTE command, const std::vector<BYTE>& payload, bool withLength) {
    std::vector<BYTE> frame{STX, frameClass, command};
    if (withLength) {
        frame.push_back(BYTE(payload.size()));
        frame.insert(frame.end(), payload.begin(), payload.end());
    }
    frame.push_back(ETX);
    return frame;
}

}  // namespace SimControl
