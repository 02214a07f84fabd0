#pragma once
// What the ISDN session's LOG and protocol files may show of the bytes received. One
// reader takes every byte once, in the order it came, whatever becomes of it after:
// queued, held for reassembly, dropped by a full ring or a full reassembly buffer, cut
// off or ignored. Each byte is decided on arrival, from the bytes before it, and every
// line of the files shows it as decided then.
//
// It reads the link frames in them as the system framed them: the data of each DATA_MPB
// frame in turn, as one stream of link bytes. Where that framing is in doubt, every way
// of reading it is followed: a frame header met inside another frame's data is the real
// one should the outer frame prove to be none, and a frame whose end flag is not ETX is
// read on as a frame and also as none at all. A link frame is looked for at every frame
// start, and among the bytes between the DATA_MPB frames too. A byte that any of these
// readings holds secret is not shown.
#include <array>
#include <vector>

#include "core/WinTypes.h"
#include "link/FrameSecrets.h"

class CReceivedBytesReader {
public:
    // The longest DATA_MPB frame the receive path takes: one that fills the reassembly buffer.
    static constexpr int kLongestFrame = 2048;

    // The bytes as the files may show them.
    RecordedBytes Read(const BYTE* bytes, int length);
    // A new session: nothing received yet.
    void Reset();

private:
    // Link frames begun anywhere in one stream of link bytes: a receiver that lost bytes
    // picks up at the next frame start, so each start begins a reading of its own.
    class LinkFrames {
    public:
        // Whether the byte is secret in any frame it belongs to.
        bool Take(BYTE b);
        void Merge(const LinkFrames& other);

    private:
        void Add(const CRecordedLinkBytes& frame);
        std::vector<CRecordedLinkBytes> m_frames;
    };

    // One way of framing the bytes: between frames, or in a frame's data up to its end
    // flag. Readings that frame alike are one, their link frames merged.
    struct Reading {
        bool inFrame = false;
        long long endFlagAt = 0;
        LinkFrames links;
        // The link frames as they were before this frame, should it prove to be none.
        LinkFrames beforeFrame;
    };

    bool Take(BYTE b);
    static void Add(std::vector<Reading>& readings, Reading reading);

    std::vector<Reading> m_readings{Reading{}};
    // The bytes no reading takes for a frame's data, read as link bytes of their own.
    LinkFrames m_betweenFrames;
    // The last bytes received, for a frame header.
    std::array<BYTE, 5> m_last{};
    int m_lastCount = 0;
    long long m_at = 0;
    // More framings in doubt at once than are followed: nothing is shown until the next session.
    bool m_blind = false;
};
