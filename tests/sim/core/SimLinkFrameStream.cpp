/*
 * Carries requests and answers over the link: Receive feeds session bytes to the parser, whose
 * frames reach OnFrame, which runs the command group's handler and sends its replies through
 * SendRecords and SendPayload. The system's fault settings are read along the way, so a test can
 * have answers dropped, withheld, packed, split or preceded by garbage. SendRaw skips both framing
 * and faults.
 */
#include "SimLinkFrameStream.h"

#include <chrono>
#include <thread>

#include "core/Sync.h"
#include "core/SimSession.h"
#include "link/LinkFrame.h"

namespace {
// Noise between frames: no start pair, and a stray 0xBA that must not eat the next frame.
const std::vector<BYTE> kGarbage{0x00, 0x55, 0xBA, 0x13, 0x0D};
}

SimLinkFrameStream::SimLinkFrameStream(SimSystem& system) : m_system(system) {}

void SimLinkFrameStream::Receive(SimSession& session, const BYTE* bytes, int count) {
    // Set on every call, since the lambda refers to the session this call was given.
    m_parser.SetFrameHandler([this, &session](WORD address, const BYTE* payload, int length) {
        OnFrame(session, address, payload, length);
    });
    m_parser.Feed(bytes, count);
}

void SimLinkFrameStream::OnFrame(SimSession& session, WORD address, const BYTE* payload, int length) {
    if (address != LinkFrame::kHostAddress || length < 1) return;
    std::vector<BYTE> request(payload, payload + length);
    // Recorded ahead of the fault checks, so a dropped or withheld request is still on record.
    m_system.RecordRequest(request);
    SimRequestContext ctx{m_system, m_link, request, {}};
    const SimFaults faults = m_system.Faults();
    if (faults.dropOnRequest.count(ctx.Code())) {
        session.Drop();
        return;
    }
    if (faults.withholdAnswer.count(ctx.Code())) return;
    auto handler = m_system.FindGroupHandler(request[0]);
    if (!handler) return;
    handler(ctx);
    SendRecords(session, ctx.replies);
    if (ctx.dropAfterReplies) session.Drop();
}

void SimLinkFrameStream::SendRecords(SimSession& session, const std::vector<std::vector<BYTE>>& records) {
    const bool pack = m_system.Faults().twoRecordsPerFrame;
    for (size_t i = 0; i < records.size();) {
        std::vector<BYTE> payload = records[i++];
        // A pair that would exceed kMaxPayload stays apart; of three small records, the first two
        // share a frame and the third goes alone.
        if (pack && i < records.size() && payload.size() + records[i].size() <= size_t(LinkFrame::kMaxPayload)) {
            payload.insert(payload.end(), records[i].begin(), records[i].end());
            ++i;
        }
        SendPayload(session, payload);
    }
}

void SimLinkFrameStream::SendPayload(SimSession& session, const std::vector<BYTE>& payload) {
    const SimFaults faults = m_system.Faults();
    std::vector<BYTE> frame;
    if (!LinkFrame::Build(faults.replyAddress, payload.data(), int(payload.size()), frame)) return;
    if (faults.garbageBetweenFrames) session.Write(kGarbage);
    if (faults.splitFrameBytes <= 0) {
        session.Write(frame);
        return;
    }
    // A frame of 10 bytes with splitFrameBytes 4 goes out as 4, 4 and 2, with a pause before the
    // second and third pieces.
    for (size_t at = 0; at < frame.size(); at += size_t(faults.splitFrameBytes)) {
        if (at) platform::GetClock().Poll(nullptr, 0, faults.splitPauseMs);
        size_t n = std::min(size_t(faults.splitFrameBytes), frame.size() - at);
        session.Write(frame.data() + at, int(n));
    }
}

void SimLinkFrameStream::SendRaw(SimSession& session, const std::vector<BYTE>& bytes) { session.Write(bytes); }
