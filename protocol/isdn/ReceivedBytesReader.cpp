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
    std::vector<Reading> born;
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
        std::vector<Reading> readings;
        for (Reading& r : m_readings) Add(readings, std::move(r));
        for (Reading& r : born) Add(readings, std::move(r));
        m_readings = std::move(readings);
    }
    if (m_readings.size() > kMostReadings) {
        m_blind = true;
        m_readings.clear();
        m_betweenFrames = {};
    }
    BoundLinkFrames();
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

void CReceivedBytesReader::Add(std::vector<Reading>& readings, Reading reading) {
    for (Reading& r : readings) {
        if (r.inFrame != reading.inFrame || (r.inFrame && r.endFlagAt != reading.endFlagAt) ||
            !(r.outside == reading.outside))
            continue;
        r.links.Merge(reading.links);
        r.beforeFrame.Merge(reading.beforeFrame);
        return;
    }
    readings.push_back(std::move(reading));
}

bool CReceivedBytesReader::LinkFrames::Take(BYTE b) {
    bool secret = m_hiddenFor > 0;
    if (m_hiddenFor > 0) --m_hiddenFor;
    const bool start = b == LinkFrame::kStart1;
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

void CReceivedBytesReader::Outside::Push(BYTE b) {
    if (m_count == int(m_bytes.size())) std::copy(m_bytes.begin() + 1, m_bytes.end(), m_bytes.begin());
    else ++m_count;
    m_bytes[std::size_t(m_count - 1)] = b;
}

int CReceivedBytesReader::Outside::HeaderDataLength() const {
    if (m_count < int(m_bytes.size()) || m_bytes[0] != ControlFrame::STX || m_bytes[1] != SERVICE_ADMINISTRATION ||
        m_bytes[2] != kDataMpbCommand)
        return -1;
    const int dataLength = ControlFrame::AdminDataLength(m_bytes.data(), m_count);
    return dataLength + kFrameOverhead <= kLongestFrame ? dataLength : -1;
}

bool CReceivedBytesReader::Outside::operator==(const Outside& other) const {
    return m_count == other.m_count && std::equal(m_bytes.begin(), m_bytes.begin() + m_count, other.m_bytes.begin());
}
