// isdn-reader-bench: reads 1 MB of received ISDN bytes through the reader that decides what
// the session's files may show, as the session hands it blocks, for a clean stream from
// the system and for streams made to cost it the most: frame headers, link-frame starts
// and secret records (the administration password's and the trace password's) packed
// together at many densities, and false headers of long frames staggered over link-frame
// starts. Prints the processor time per MB of each beside the clean stream's, interleaved
// round by round, and the worst ratio.
//
//   isdn-reader-bench [--rounds N] [--megabytes M] [--only TEXT]
//
// --only reads, beside the clean stream, only the streams whose name holds TEXT.
//
// A stream the reader gave up following (it then hides every byte) is marked "blind": its
// cost from there on is nothing, so the worst streams are those that stay just short of it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "isdn/ReceivedBytesReader.h"
#include "link/LinkFrame.h"

namespace {
using Bytes = std::vector<BYTE>;

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

Bytes DataMpb(const Bytes& data) {
    Bytes frame = {0x02, 0x14, 0x11, BYTE(data.size() >> 8), BYTE(data.size())};
    Append(frame, data);
    frame.push_back(0x03);
    return frame;
}

Bytes LinkFrameOf(const Bytes& payload) {
    Bytes frame;
    LinkFrame::Build(LinkFrame::kSystemAddress, payload.data(), int(payload.size()), frame);
    return frame;
}

// The system's answers: link frames of random replies, every fifth the administration
// password's, carried in DATA_MPB frames of up to a link frame or two.
Bytes CleanStream(std::size_t size, std::mt19937& random) {
    Bytes link;
    while (link.size() < size) {
        Bytes payload;
        if (random() % 5 == 0) payload = {0x24, 0x06, 0x06, 0x00, 0x00, '5', '6', '7', '8'};
        else {
            payload.resize(8 + random() % 50);
            for (BYTE& b : payload) b = BYTE(random());
        }
        Append(link, LinkFrameOf(payload));
    }
    Bytes stream;
    for (std::size_t at = 0; at < link.size();) {
        const std::size_t n = std::min<std::size_t>(20 + random() % 120, link.size() - at);
        Append(stream, DataMpb(Bytes(link.begin() + long(at), link.begin() + long(at + n))));
        at += n;
    }
    stream.resize(size);
    return stream;
}

// Bytes made to be costly: in DATA_MPB frames (and at times outside them), frame headers
// of short frames, link-frame starts with a valid address and control byte, and records
// whose secret the reader looks for, each with its own weight.
struct Mix {
    int headers, linkStarts, records, frameData;
    // Headers of frames up to the longest, which stay in doubt the longer.
    bool longFrames = false;
    // The weight of a random byte among the pieces.
    int plain = 1;
    // The weight of the trace password's records (their rule costs the most).
    int traceRecords = 0;
};
Bytes WorstStream(std::size_t size, const Mix& mix, std::mt19937& random) {
    const auto piece = [&]() -> Bytes {
        const int total = mix.headers + mix.linkStarts + mix.records + mix.traceRecords + mix.plain;
        int pick = int(random() % unsigned(total));
        if ((pick -= mix.headers) < 0) {
            const int length = int(random() % (mix.longFrames ? 2042 : 24));
            return {0x02, 0x14, 0x11, BYTE(length >> 8), BYTE(length)};
        }
        if ((pick -= mix.linkStarts) < 0) return {0xBA, 0xEC, 0x9F, LinkFrame::ControlByte(int(random() % 64))};
        if ((pick -= mix.records) < 0) return {0x24, 0x06, BYTE(random() % 64), 0x00, 0x00};
        if ((pick -= mix.traceRecords) < 0) return {0x2D, 0x02, BYTE(random() % 64), 0x00, 0x00};
        return {BYTE(random())};
    };
    Bytes stream;
    while (stream.size() < size) {
        Bytes data;
        const std::size_t n = std::size_t(mix.frameData) + random() % 8;
        while (data.size() < n) Append(data, piece());
        Append(stream, random() % 4 ? DataMpb(data) : data);
    }
    stream.resize(size);
    return stream;
}

// False headers of long frames, each a few link-frame starts after the last, every start
// followed by records of the trace password: each header keeps a reading in doubt over
// the starts after it, each reading following link frames of its own.
struct Staggered {
    int headers, starts, records;
};
Bytes StaggeredStream(std::size_t size, const Staggered& s, std::mt19937& random) {
    Bytes stream;
    while (stream.size() < size) {
        for (int start = 0; start < s.starts; ++start) {
            if (start % std::max(1, s.starts / s.headers) == 0)
                Append(stream, {0x02, 0x14, 0x11, 0x03, BYTE(random())});
            Append(stream, {0xBA, 0xEC, 0x9F, LinkFrame::ControlByte(60)});
            for (int r = 0; r < s.records; ++r) Append(stream, {0x2D, 0x02, BYTE(40 + random() % 20), 0x00, 0x00});
        }
    }
    stream.resize(size);
    return stream;
}

struct Outcome {
    double seconds = 0;
    bool blind = false;
};
// Read as the session reads: blocks of up to 2047 bytes.
Outcome ReadAll(const Bytes& stream) {
    CReceivedBytesReader reader;
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    std::size_t shown = 0;
    for (std::size_t at = 0; at < stream.size(); at += 2047) {
        const int n = int(std::min<std::size_t>(2047, stream.size() - at));
        shown += reader.Read(stream.data() + at, n).size();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    if (shown != stream.size()) std::fprintf(stderr, "the reader lost bytes\n");
    return {double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9, reader.Blind()};
}
}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    double megabytes = 1;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc) megabytes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: isdn-reader-bench [--rounds N] [--megabytes M] [--only TEXT]\n");
            return 2;
        }
    }
    const std::size_t size = std::size_t(megabytes * 1024 * 1024);
    std::mt19937 random(1);
    struct Case {
        std::string name;
        Bytes bytes;
        std::vector<double> seconds;
        bool blind = false;
    };
    std::vector<Case> cases;
    cases.push_back({"clean", CleanStream(size, random), {}, false});
    const Mix mixes[] = {{1, 0, 0, 20}, {1, 0, 0, 60}, {0, 1, 0, 40}, {0, 1, 1, 40}, {0, 1, 3, 60},
                         {1, 1, 1, 30}, {1, 2, 2, 40}, {1, 3, 3, 60}, {2, 3, 3, 80}, {1, 4, 4, 120},
                         {1, 8, 8, 200}, {1, 2, 8, 120}, {3, 1, 1, 40}, {1, 1, 0, 10},
                         {1, 1, 1, 40, true, 20},  {1, 0, 0, 200, true, 60}, {1, 2, 2, 400, true, 150},
                         {1, 1, 1, 1000, true, 400}, {1, 4, 4, 400, true, 100}, {1, 2, 2, 100, false, 20},
                         {3, 1, 0, 40, false, 1, 1}, {1, 3, 0, 60, false, 1, 3}, {1, 2, 1, 40, false, 1, 2},
                         {1, 1, 0, 40, true, 20, 1}};
    for (const Mix& m : mixes) {
        for (int background = 0; background <= 2; background += 2) {
            char name[96];
            std::snprintf(name, sizeof name, "%s %d, link starts %d, records %d+%d, random %d, data %d+%d",
                          m.longFrames ? "long headers" : "headers", m.headers, m.linkStarts, m.records,
                          m.traceRecords, m.plain, m.frameData, background * 10);
            Mix mix = m;
            mix.frameData += background * 10;
            if (!only.empty() && std::string(name).find(only) == std::string::npos) continue;
            cases.push_back({name, WorstStream(size, mix, random), {}, false});
        }
    }
    const Staggered staggered[] = {{15, 30, 12}, {15, 15, 12}, {15, 15, 16}, {14, 14, 12}, {12, 12, 12}, {15, 15, 8},
                                   {8, 30, 12},  {15, 30, 4},  {15, 45, 8},  {12, 24, 12}};
    for (const Staggered& st : staggered) {
        char name[96];
        std::snprintf(name, sizeof name, "staggered long headers %d over link starts %d, trace records %d", st.headers,
                      st.starts, st.records);
        if (!only.empty() && std::string(name).find(only) == std::string::npos) continue;
        cases.push_back({name, StaggeredStream(size, st, random), {}, false});
    }
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) {
            const Outcome o = ReadAll(c.bytes);
            c.seconds.push_back(o.seconds);
            c.blind = o.blind;
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double clean = median(cases[0].seconds);
    double worst = 0;
    std::printf("%-64s %12s %8s\n", "stream", "ms per MB", "ratio");
    for (const Case& c : cases) {
        const double s = median(c.seconds);
        const double ratio = s / clean;
        worst = std::max(worst, ratio);
        std::printf("%-64s %12.2f %8.2f%s\n", c.name.c_str(), s * 1000 / megabytes, ratio, c.blind ? "  blind" : "");
    }
    std::printf("worst ratio to the clean stream: %.2f (median of %d rounds)\n", worst, rounds);
    return 0;
}
