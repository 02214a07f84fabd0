// The ISDN files' reader (CReceivedBytesReader) held against streams whose framing is
// known. The input tells what the system and the line did: the system's link frames cut
// into DATA_MPB frames (at times with a wrong end flag), and between those frames stray
// bytes, false frame headers, frames cut off, whole link frames among the stray bytes,
// and where the line cut the bytes into blocks. The target knows which bytes are secret:
// those the recorder keeps secret in the payload of each link frame, the system's and the
// stray ones alike. It hands the blocks to the reader as the session does, and stops when
// the reader lets one secret byte be shown. The stray bytes between two pieces of the
// system's link bytes are at most as many as the reader follows a link frame over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "isdn/ReceivedBytesReader.h"
#include "link/LinkFrame.h"

namespace {
using Bytes = std::vector<BYTE>;

constexpr BYTE kStx = 0x02, kService = 0x14, kDataMpb = 0x11, kEtx = 0x03;
constexpr std::size_t kLongestData = CReceivedBytesReader::kLongestFrame - 6;
// Past this the stream says nothing new; it keeps an input's work small.
constexpr std::size_t kMostBytes = 64 * 1024;

// The bytes as received, and which of them are secret.
struct Stream {
    Bytes bytes;
    std::vector<bool> secret;
    std::vector<std::size_t> cuts;
    // Stray bytes since the last of the system's link bytes.
    std::size_t stray = 0;

    // Stray bytes, as many as fit.
    void AddStray(Bytes more, const std::vector<bool>& secrets = {}) {
        more.resize(std::min<std::size_t>(more.size(), std::size_t(CReceivedBytesReader::kFarthestPieces) - stray));
        stray += more.size();
        Add(more, secrets);
    }
    void Add(const Bytes& more, const std::vector<bool>& secrets = {}) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        secret.resize(bytes.size(), false);
        for (std::size_t i = 0; i < std::min(secrets.size(), more.size()); ++i)
            secret[bytes.size() - more.size() + i] = secrets[i];
    }
};

// A link frame of the system: a payload of the input's bytes, at times made to begin with
// a record whose secret the recorder keeps (the administration password's answer, a
// VOIB's trace password), its bytes and which of them are secret.
struct LinkBytes {
    Bytes bytes;
    std::vector<bool> secret;
};
LinkBytes MakeLinkFrame(fuzz::Input& in) {
    const BYTE choice = in.Byte();
    Bytes payload = in.Take(choice & 3);
    static constexpr WORD kSecretCodes[] = {0x2406, 0x2D02};
    if ((choice >> 2 & 3) < 2) {
        const WORD code = kSecretCodes[choice >> 2 & 1];
        const BYTE count = BYTE(2 + in.Byte() % (LinkFrame::kMaxPayload - 4));
        const Bytes head = {HIBYTE(code), LOBYTE(code), count, in.Byte(), 0x00};
        payload.insert(payload.end(), head.begin(), head.end());
    }
    const Bytes rest = in.Take(std::size_t(in.Byte() % (LinkFrame::kMaxPayload + 1)));
    payload.insert(payload.end(), rest.begin(), rest.end());
    payload.resize(std::min<std::size_t>(payload.size(), LinkFrame::kMaxPayload));
    LinkBytes frame;
    if (!LinkFrame::Build(LinkFrame::kSystemAddress, payload.data(), int(payload.size()), frame.bytes)) std::abort();
    const RecordedBytes recorded = RecordedReplies(payload.data(), int(payload.size()));
    frame.secret.assign(frame.bytes.size(), false);
    const std::size_t payloadAt = 4;  // BA EC, the system's address, the control byte
    for (std::size_t i = 0; i < recorded.size(); ++i) frame.secret[payloadAt + i] = !recorded[i];
    return frame;
}

// The system's link bytes, made as the DATA_MPB frames take them.
struct SystemLink {
    LinkBytes pending;
    std::size_t at = 0;
    LinkBytes Next(fuzz::Input& in, std::size_t count) {
        LinkBytes out;
        while (out.bytes.size() < count) {
            if (at == pending.bytes.size()) {
                if (in.Empty()) break;
                pending = MakeLinkFrame(in);
                at = 0;
            }
            const std::size_t n = std::min(count - out.bytes.size(), pending.bytes.size() - at);
            out.bytes.insert(out.bytes.end(), pending.bytes.begin() + long(at), pending.bytes.begin() + long(at + n));
            out.secret.insert(out.secret.end(), pending.secret.begin() + long(at), pending.secret.begin() + long(at + n));
            at += n;
        }
        return out;
    }
};

Bytes Header(std::size_t dataLength) { return {kStx, kService, kDataMpb, BYTE(dataLength >> 8), BYTE(dataLength)}; }

// What one segment of the input adds to the stream.
using Segment = void (*)(fuzz::Input& in, SystemLink& link, Stream& stream);
constexpr Segment kSegments[] = {
    // A frame of the system: the next link bytes, short or up to the longest frame, its
    // end flag at times wrong.
    [](fuzz::Input& in, SystemLink& link, Stream& stream) {
        const BYTE size = in.Byte();
        const std::size_t length =
            size & 0x80 ? (std::size_t(size & 7) << 8 | in.Byte()) % (kLongestData + 1) : std::size_t(size);
        const BYTE flag = in.Byte();
        const LinkBytes data = link.Next(in, length);
        if (!data.bytes.empty()) stream.stray = 0;
        stream.Add(Header(data.bytes.size()));
        stream.Add(data.bytes, data.secret);
        stream.Add({(flag & 0xE0) == 0xE0 ? flag : kEtx});
    },
    // Stray bytes.
    [](fuzz::Input& in, SystemLink&, Stream& stream) { stream.AddStray(in.Take(1 + in.Byte() % 8)); },
    // A false frame header, of a length that fits or at times not.
    [](fuzz::Input& in, SystemLink&, Stream& stream) {
        const BYTE high = BYTE(in.Byte() % 9);
        stream.AddStray(Header(std::size_t(high) << 8 | in.Byte()));
    },
    // A frame cut off: a header and fewer stray bytes than it announces.
    [](fuzz::Input& in, SystemLink&, Stream& stream) {
        const std::size_t length = 1 + in.Byte();
        Bytes cutOff = Header(length);
        const Bytes data = in.Take(in.Byte() % length);
        cutOff.insert(cutOff.end(), data.begin(), data.end());
        stream.AddStray(cutOff);
    },
    // A whole link frame among the stray bytes, its secret as secret as any.
    [](fuzz::Input& in, SystemLink&, Stream& stream) {
        const LinkBytes frame = MakeLinkFrame(in);
        stream.AddStray(frame.bytes, frame.secret);
    },
    // The line hands the bytes so far over as a block.
    [](fuzz::Input&, SystemLink&, Stream& stream) { stream.cuts.push_back(stream.bytes.size()); },
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    SystemLink link;
    Stream stream;
    while (!in.Empty() && stream.bytes.size() < kMostBytes)
        kSegments[in.Byte() % std::size(kSegments)](in, link, stream);
    stream.cuts.push_back(stream.bytes.size());

    static CReceivedBytesReader reader;
    reader.Reset();
    std::size_t from = 0;
    for (const std::size_t to : stream.cuts) {
        if (to <= from) continue;
        const RecordedBytes shown = reader.Read(stream.bytes.data() + from, int(to - from));
        if (shown.size() != to - from) std::abort();
        for (std::size_t i = from; i < to; ++i) {
            if (!stream.secret[i] || !shown[i - from]) continue;
            std::fprintf(stderr, "the reader shows the secret byte %02x at %zu of %zu:", stream.bytes[i], i,
                         stream.bytes.size());
            for (std::size_t j = 0; j < stream.bytes.size(); ++j)
                std::fprintf(stderr, "%s%02x", j == i ? " [" : " ", stream.bytes[j]);
            std::fprintf(stderr, "\n");
            std::abort();
        }
        from = to;
    }
    return 0;
}
