#include "ReceivedBytesReader.h"

#include <algorithm>

#include "ControlFrame.h"
#include "link/LinkFrame.h"

namespace {
constexpr BYTE kDataMpbCommand = 0x11;
// The header (STX, service, command, two length bytes) and the end flag.
constexpr int kHeaderSize = 5;
constexpr int kFrameOverhead = kHeaderSize + 1;
}  // namespace

RecordedBytes CReceivedBytesReader::Read(const BYTE* bytes, int length) {
    RecordedBytes out;
    if (!bytes || length <= 0) return out;
    out.reserve(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        if (Take(bytes[i])) out.emplace_back();
        else out.emplace_back(bytes[i]);
    }
    return out;
}

void CReceivedBytesReader::Reset() { *this = CReceivedBytesReader(); }

bool CReceivedBytesReader::Take(BYTE b) {
    const long long at = m_at++;
    if (m_blind) return true;
    bool secret = false, between = false;
    bool framingChanged = false;
    std::vector<Reading>& born = m_born;
    for (Reading& r : m_readings) {
        if (r.inFrame) {
            if (at < r.endFlagAt) {
                secret = r.links.Take(b) || secret;
                continue;
            }
            // The end flag ends the frame in the reading that took it, ETX or not: the
            // reading in which the frame was none (a reassembly that drops it for a wrong
            // flag) was begun at its header.
            r.inFrame = false;
            r.outside.Clear();
            framingChanged = true;
            continue;
        }
        between = true;
        r.links.Wait();
        r.outside.Push(b);
        if (const int dataLength = r.outside.HeaderDataLength(); dataLength >= 0) {
            // A frame header where all its bytes lie between frames: the frame it begins,
            // and stray bytes as well, which this reading goes on to be.
            Reading frame;
            frame.inFrame = true;
            frame.endFlagAt = at + 1 + dataLength;
            frame.links = r.links;
            // In the frame's reading the header was no stray bytes.
            frame.links.Unwait(kHeaderSize);
            born.push_back(std::move(frame));
            framingChanged = true;
        }
    }
    if (between) secret = m_betweenFrames.Take(b) || secret;

    if (framingChanged) {
        // Readings that came to frame alike are one.
        for (auto r = m_readings.begin(); r != m_readings.end();) {
            const auto alike = std::find_if(m_readings.begin(), r, [&](const Reading& other) { return Alike(other, *r); });
            if (alike == r) {
                ++r;
                continue;
            }
            alike->links.Merge(r->links);
            r = m_readings.erase(r);
        }
        for (Reading& r : born) Add(m_readings, std::move(r));
        born.clear();
        if (m_readings.size() > kMostReadings) {
            m_blind = true;
            m_readings.clear();
            m_betweenFrames = {};
        }
    }
    // Link frames are only added at a frame start, or where readings begin or merge.
    if (framingChanged || b == LinkFrame::kStart1) BoundLinkFrames();
    return secret;
}

void CReceivedBytesReader::BoundLinkFrames() {
    std::size_t followed = m_betweenFrames.Size();
    for (Reading& r : m_readings) {
        r.links.Forget();
        followed += r.links.Size();
    }
    if (followed <= kMostLinkFrames) return;
    m_betweenFrames.Hide();
    for (Reading& r : m_readings) r.links.Hide();
}

bool CReceivedBytesReader::Alike(const Reading& a, const Reading& b) {
    return a.inFrame == b.inFrame && (!a.inFrame || a.endFlagAt == b.endFlagAt) && a.outside == b.outside;
}

void CReceivedBytesReader::Add(std::vector<Reading>& readings, Reading reading) {
    const auto alike = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return Alike(r, reading); });
    if (alike != readings.end()) alike->links.Merge(reading.links);
    else readings.push_back(std::move(reading));
}

bool CReceivedBytesReader::LinkFrames::Take(BYTE b) {
    const bool start = b == LinkFrame::kStart1;
    if (m_frames.empty() && !start && m_hiddenFor == 0) return false;
    if (Stale(m_hiddenSince)) m_hiddenFor = 0;
    const bool secret = m_hiddenFor > 0;
    if (m_hiddenFor > 0) --m_hiddenFor, m_hiddenSince = m_waited;
    return TakeInFrames(b, start) || secret;
}

bool CReceivedBytesReader::LinkFrames::TakeInFrames(BYTE b, bool start) {
    bool secret = false;
    if (start) m_frames.push_back({CRecordedLinkBytes(RecordKind::Reply), m_waited});
    // A frame is followed while a byte to come may be secret in it.
    auto kept = m_frames.begin();
    for (Followed& frame : m_frames) {
        if (Stale(frame.since)) continue;
        secret = !frame.bytes.Take(b) || secret;
        frame.since = m_waited;
        if (frame.bytes.Idle() || frame.bytes.PastPayload()) continue;
        if (&*kept != &frame) *kept = std::move(frame);
        ++kept;
    }
    m_frames.erase(kept, m_frames.end());
    // A frame that broke on this start now reads as the one begun here.
    if (start && !m_frames.empty()) {
        const CRecordedLinkBytes& begun = m_frames.back().bytes;
        m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end() - 1,
                                      [&](const Followed& frame) { return frame.bytes.DecidesAlike(begun); }),
                       m_frames.end() - 1);
    }
    return secret;
}

void CReceivedBytesReader::LinkFrames::Merge(const LinkFrames& other) {
    // Each frame keeps how long it has waited.
    const long long shift = m_waited - other.m_waited;
    // Hidden as long, and as late, as either.
    if (other.m_hiddenFor > 0 && !other.Stale(other.m_hiddenSince)) {
        if (m_hiddenFor == 0 || Stale(m_hiddenSince)) m_hiddenSince = other.m_hiddenSince + shift;
        else m_hiddenSince = std::max(m_hiddenSince, other.m_hiddenSince + shift);
        m_hiddenFor = std::max(m_hiddenFor, other.m_hiddenFor);
    }
    for (const Followed& frame : other.m_frames)
        if (!other.Stale(frame.since)) Add({frame.bytes, frame.since + shift});
}

bool CReceivedBytesReader::LinkFrames::Stale(long long since) const {
    // The bytes of a frame header not yet whole wait until it is.
    return m_waited - since > kFarthestPieces + kHeaderSize - 1;
}

void CReceivedBytesReader::LinkFrames::Forget() {
    if (Stale(m_hiddenSince)) m_hiddenFor = 0;
    std::erase_if(m_frames, [&](const Followed& frame) { return Stale(frame.since); });
}

void CReceivedBytesReader::LinkFrames::Hide() {
    if (m_frames.empty()) return;
    // A frame the receiver follows ends or breaks within its largest size; it would have
    // waited for its next piece from its own last byte on.
    if (m_hiddenFor == 0 || Stale(m_hiddenSince)) m_hiddenSince = m_frames.front().since;
    for (const Followed& frame : m_frames) m_hiddenSince = std::max(m_hiddenSince, frame.since);
    m_hiddenFor = LinkFrame::kMaxFrame;
    m_frames.clear();
}

void CReceivedBytesReader::LinkFrames::Add(const Followed& frame) {
    const auto alike = std::find_if(m_frames.begin(), m_frames.end(),
                                    [&](const Followed& f) { return f.bytes.DecidesAlike(frame.bytes); });
    if (alike == m_frames.end()) m_frames.push_back(frame);
    else alike->since = std::max(alike->since, frame.since);
}

int CReceivedBytesReader::Outside::HeaderDataLength() const {
    constexpr std::uint64_t kHeaderStart =
        std::uint64_t(ControlFrame::STX) << 16 | std::uint64_t(SERVICE_ADMINISTRATION) << 8 | kDataMpbCommand;
    if (m_count < 5 || m_bytes >> 16 != kHeaderStart) return -1;
    const int dataLength = int(m_bytes & 0xFFFF);
    return dataLength + kFrameOverhead <= kLongestFrame ? dataLength : -1;
}
