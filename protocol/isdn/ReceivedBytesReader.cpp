#include "ReceivedBytesReader.h"

#include <algorithm>

#include "ControlFrame.h"
#include "link/LinkFrame.h"

namespace {
constexpr BYTE kDataMpbCommand = 0x11;
// The header (STX, service, command, two length bytes) and the end flag.
constexpr int kFrameOverhead = 6;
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
    bool secret = false, data = false;
    bool framingChanged = false;
    std::vector<Reading>& born = m_born;
    for (Reading& r : m_readings) {
        if (r.inFrame && at < r.endFlagAt) {
            secret = r.links.Take(b) || secret;
            data = true;
        }
        r.outside.Push(b);
        if (const int dataLength = r.outside.HeaderDataLength(); dataLength >= 0) {
            // A frame header where all its bytes lie between frames. Inside a frame it is
            // the frame's data, and also the header it is should that frame prove to be none.
            if (r.inFrame) {
                Reading header;
                header.inFrame = true;
                header.endFlagAt = at + 1 + dataLength;
                header.links = r.beforeFrame;
                header.beforeFrame = r.beforeFrame;
                header.outside = r.outside;
                born.push_back(std::move(header));
            } else {
                r.inFrame = true;
                r.endFlagAt = at + 1 + dataLength;
                r.beforeFrame = r.links;
            }
            framingChanged = true;
        }
        if (!r.inFrame || at != r.endFlagAt) continue;
        // The end flag. Without ETX the reassembly drops the frame, yet its bytes may be
        // the system's frame with a spoilt flag: both are read on.
        if (b != ControlFrame::ETX) {
            Reading none;
            none.links = r.beforeFrame;
            none.outside = r.outside;
            born.push_back(std::move(none));
        }
        r.inFrame = false;
        r.beforeFrame = {};
        r.outside.Clear();
        framingChanged = true;
    }
    if (!data) secret = m_betweenFrames.Take(b) || secret;

    if (framingChanged) {
        // Readings that came to frame alike are one.
        for (auto r = m_readings.begin(); r != m_readings.end();) {
            const auto alike = std::find_if(m_readings.begin(), r, [&](const Reading& other) { return Alike(other, *r); });
            if (alike == r) {
                ++r;
                continue;
            }
            Merge(*alike, *r);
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
    for (const Reading& r : m_readings) followed += r.links.Size() + r.beforeFrame.Size();
    if (followed <= kMostLinkFrames) return;
    m_betweenFrames.Hide();
    for (Reading& r : m_readings) {
        r.links.Hide();
        r.beforeFrame.Hide();
    }
}

bool CReceivedBytesReader::Alike(const Reading& a, const Reading& b) {
    return a.inFrame == b.inFrame && (!a.inFrame || a.endFlagAt == b.endFlagAt) && a.outside == b.outside;
}

void CReceivedBytesReader::Merge(Reading& into, const Reading& other) {
    into.links.Merge(other.links);
    into.beforeFrame.Merge(other.beforeFrame);
}

void CReceivedBytesReader::Add(std::vector<Reading>& readings, Reading reading) {
    const auto alike = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return Alike(r, reading); });
    if (alike != readings.end()) Merge(*alike, reading);
    else readings.push_back(std::move(reading));
}

bool CReceivedBytesReader::LinkFrames::Take(BYTE b) {
    const bool start = b == LinkFrame::kStart1;
    if (m_frames.empty() && !start && m_hiddenFor == 0) return false;
    const bool secret = m_hiddenFor > 0;
    if (m_hiddenFor > 0) --m_hiddenFor;
    return TakeInFrames(b, start) || secret;
}

bool CReceivedBytesReader::LinkFrames::TakeInFrames(BYTE b, bool start) {
    bool secret = false;
    if (start) m_frames.emplace_back(RecordKind::Reply);
    for (CRecordedLinkBytes& frame : m_frames) secret = !frame.Take(b) || secret;
    std::erase_if(m_frames, [](const CRecordedLinkBytes& frame) { return frame.Idle(); });
    // A frame that broke on this start now reads as the one begun here.
    if (start) {
        const auto begun = m_frames.end() - 1;
        m_frames.erase(std::remove(m_frames.begin(), begun, *begun), begun);
    }
    return secret;
}

void CReceivedBytesReader::LinkFrames::Merge(const LinkFrames& other) {
    m_hiddenFor = std::max(m_hiddenFor, other.m_hiddenFor);
    for (const CRecordedLinkBytes& frame : other.m_frames) Add(frame);
}

void CReceivedBytesReader::LinkFrames::Hide() {
    if (m_frames.empty()) return;
    // A frame the receiver follows ends or breaks within its largest size.
    m_hiddenFor = LinkFrame::kMaxFrame;
    m_frames.clear();
}

void CReceivedBytesReader::LinkFrames::Add(const CRecordedLinkBytes& frame) {
    if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end()) m_frames.push_back(frame);
}

int CReceivedBytesReader::Outside::HeaderDataLength() const {
    constexpr std::uint64_t kHeaderStart =
        std::uint64_t(ControlFrame::STX) << 16 | std::uint64_t(SERVICE_ADMINISTRATION) << 8 | kDataMpbCommand;
    if (m_count < 5 || m_bytes >> 16 != kHeaderStart) return -1;
    const int dataLength = int(m_bytes & 0xFFFF);
    return dataLength + kFrameOverhead <= kLongestFrame ? dataLength : -1;
}
