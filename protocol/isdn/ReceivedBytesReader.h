#pragma once
// What the ISDN session's LOG and protocol files may show of the bytes received. One
// reader takes every byte once, in the order it came, whatever becomes of it after:
// queued, held for reassembly, dropped by a full ring or a full reassembly buffer, cut
// off or ignored. Each byte is decided on arrival, from the bytes before it, and every
// line of the files shows it as decided then.
//
// It reads the link frames in them as the system framed them: the data of each DATA_MPB
// frame in turn, as one stream of link bytes. Where that framing is in doubt, every way
// of reading it is followed: each frame header met between frames begins a frame, and
// is also read as stray bytes, in which a header met later (inside that frame's data or
// across its end) may be the real one. A frame ends at its end flag, ETX or not, in the
// reading that took it. A frame header counts for a reading only where all five of its
// bytes lie outside that reading's frames. A link frame is looked for at every frame
// start, and among the bytes that any reading has between the DATA_MPB frames too. A
// byte that any of these readings holds secret is not shown.
//
// The work for each byte is bounded. Past a fixed number of link frames followed, link
// bytes are hidden until the last of them would have ended; past a fixed number of
// readings, nothing is shown until the next session. A link frame that has waited for
// its next piece over more stray bytes than kFarthestPieces is no longer followed: the
// reading in which every frame was stray would otherwise carry every frame ever begun,
// and hide the first bytes of every later frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/WinTypes.h"
#include "link/FrameSecrets.h"
#include "link/LinkFrame.h"

class CReceivedBytesReader {
public:
    // The longest DATA_MPB frame the receive path takes: one that fills the reassembly buffer.
    static constexpr int kLongestFrame = 2048;
    // Framings in doubt at once. A system's frames leave two (its frame, and stray bytes);
    // only bytes made to look like many frame headers close together ever come near this.
    static constexpr std::size_t kMostReadings = 16;
    // Link frames begun and not yet ended or broken, followed in all readings together. A
    // system's stream holds a few at a time (its own, and those carried on by the reading
    // of a frame as stray); past this none is followed, and the link bytes are hidden for
    // as long as any of them could still run.
    static constexpr std::size_t kMostLinkFrames = 16;
    // The most stray bytes between two pieces of a link frame over which it is followed, in
    // a reading that has them as stray (a frame read as stray counts whole; the headers and
    // end flags of the frames it takes do not): a link frame among stray bytes, a stray frame.
    // The more, the more pieces of the stream a piece may be the next of, all followed.
    static constexpr long long kFarthestPieces = 2 * LinkFrame::kMaxFrame;

    // The bytes as the files may show them.
    RecordedBytes Read(const BYTE* bytes, int length);
    // A new session: nothing received yet.
    void Reset();
    // Whether more was in doubt than is followed: nothing is shown until the next session.
    bool Blind() const { return m_blind; }

private:
    // Link frames begun anywhere in one stream of link bytes: a receiver that lost bytes
    // picks up at the next frame start, so each start begins a reading of its own.
    class LinkFrames {
    public:
        // Whether the byte is secret in any frame it belongs to.
        bool Take(BYTE b);
        // A byte of the reading's stray bytes went by: the frames wait for their next piece.
        void Wait() { ++m_waited; }
        void Unwait(int bytes) { m_waited -= bytes; }
        void Merge(const LinkFrames& other);
        // Forgets the frames that waited for more than kFarthestPieces bytes.
        void Forget();
        std::size_t Size() const { return m_frames.size(); }
        // None is followed any more: the bytes are hidden until the longest would have ended.
        void Hide();

    private:
        struct Followed {
            CRecordedLinkBytes bytes;
            // The count of bytes waited when it last took one.
            long long since;
        };
        bool Stale(long long since) const;
        bool TakeInFrames(BYTE b, bool start);
        void Add(const Followed& frame);
        std::vector<Followed> m_frames;
        long long m_waited = 0;
        int m_hiddenFor = 0;
        long long m_hiddenSince = 0;
    };

    // The last bytes that lie between frames, where a frame header is looked for.
    class Outside {
    public:
        void Push(BYTE b) {
            m_bytes = (m_bytes << 8 | b) & 0xFFFFFFFFFFull;
            if (m_count < 5) ++m_count;
        }
        void Clear() { m_bytes = 0, m_count = 0; }
        // The data length of the frame header the last five bytes make, or -1.
        int HeaderDataLength() const;
        bool operator==(const Outside&) const = default;

    private:
        // The last five, the latest lowest.
        std::uint64_t m_bytes = 0;
        int m_count = 0;
    };

    // One way of framing the bytes: between frames, or in a frame's data up to its end
    // flag. Readings that frame alike are one, their link frames merged.
    struct Reading {
        bool inFrame = false;
        long long endFlagAt = 0;
        LinkFrames links;
        // Between frames, the bytes since the last frame's end flag.
        Outside outside;
    };

    bool Take(BYTE b);
    // Readings that frame alike, and so are one.
    static bool Alike(const Reading& a, const Reading& b);
    static void Add(std::vector<Reading>& readings, Reading reading);
    // Past the link frames followed, none is.
    void BoundLinkFrames();

    std::vector<Reading> m_readings{Reading{}};
    // Readings begun at the byte in hand; kept to spare an allocation a byte.
    std::vector<Reading> m_born;
    // The bytes that some reading has between frames, read as link bytes of their own.
    LinkFrames m_betweenFrames;
    long long m_at = 0;
    bool m_blind = false;
};
