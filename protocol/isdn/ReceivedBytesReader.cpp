#include "ReceivedBytesReader.h"

#include <algorithm>

#include "ControlFrame.h"
#include "link/LinkFrame.h"

namespace {
constexpr BYTE kDataMpbCommand = 0x11;
// The header (STX, service, command, two length bytes) and the end flag.
constexpr int kFrameOverhead = 6;
// Framings in doubt at once. A system's frames leave one; only bytes made to look like
// many frame headers close together ever come near this.
constexpr std::size_t kMostReadings = 16;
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
    std::vector<Reading> noFrame;
    for (Reading& r : m_readings) {
        if (!r.inFrame) continue;
        if (at < r.endFlagAt) {
            secret = r.links.Take(b) || secret;
            data = true;
            continue;
        }
        // The end flag. Without ETX the reassembly drops the frame, yet its bytes may be
        // the system's frame with a spoilt flag: both are read on.
        if (b != ControlFrame::ETX) {
            noFrame.emplace_back();
            noFrame.back().links = r.beforeFrame;
        }
        r.inFrame = false;
        r.beforeFrame = {};
        framingChanged = true;
    }
    for (Reading& r : noFrame) m_readings.push_back(std::move(r));
    if (!data) secret = m_betweenFrames.Take(b) || secret;

    std::copy(m_last.begin() + 1, m_last.end(), m_last.begin());
    m_last.back() = b;
    m_lastCount = std::min(m_lastCount + 1, int(m_last.size()));
    const int dataLength = ControlFrame::AdminDataLength(m_last.data(), m_lastCount);
    if (m_last[0] == ControlFrame::STX && m_last[1] == SERVICE_ADMINISTRATION && m_last[2] == kDataMpbCommand &&
        dataLength >= 0 && dataLength + kFrameOverhead <= kLongestFrame) {
        // A frame header. Readings between frames take it; those in a frame read it as data,
        // and also as the header it is should their frame prove to be none.
        Reading header;
        header.inFrame = true;
        header.endFlagAt = at + 1 + dataLength;
        for (const Reading& r : m_readings) header.links.Merge(r.inFrame ? r.beforeFrame : r.links);
        header.beforeFrame = header.links;
        std::erase_if(m_readings, [](const Reading& r) { return !r.inFrame; });
        m_readings.push_back(std::move(header));
        framingChanged = true;
    }

    if (framingChanged) {
        std::vector<Reading> readings;
        for (Reading& r : m_readings) Add(readings, std::move(r));
        m_readings = std::move(readings);
        if (m_readings.size() > kMostReadings) {
            m_blind = true;
            m_readings.clear();
        }
    }
    return secret;
}

void CReceivedBytesReader::Add(std::vector<Reading>& readings, Reading reading) {
    for (Reading& r : readings) {
        if (r.inFrame != reading.inFrame || (r.inFrame && r.endFlagAt != reading.endFlagAt)) continue;
        r.links.Merge(reading.links);
        r.beforeFrame.Merge(reading.beforeFrame);
        return;
    }
    readings.push_back(std::move(reading));
}

bool CReceivedBytesReader::LinkFrames::Take(BYTE b) {
    const bool start = b == LinkFrame::kStart1;
    if (start) m_frames.emplace_back(RecordKind::Reply);
    bool secret = false;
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
    for (const CRecordedLinkBytes& frame : other.m_frames) Add(frame);
}

void CReceivedBytesReader::LinkFrames::Add(const CRecordedLinkBytes& frame) {
    if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end()) m_frames.push_back(frame);
}
