// zmodem-bench: moves one file of random bytes over a socket pair with our ZMODEM engine
// and with lrzsz, and prints each pairing's throughput and CPU time per MB beside lrzsz's
// own sz -> rz, measured side by side in the same run; then the paced pairings, whose
// rate is printed beside the bound of their pacing table.
//
//   zmodem-bench [--sizes BYTES[,BYTES..]] [--rounds N] [--sz-opts "OPTS"] [--rz-opts "OPTS"]
//                [--only NAME]... [--no-paced]
//
// Every pairing runs N rounds on the same file, interleaved with the others; the received
// file must be identical, and a pairing that fails is reported as such. CPU time is user
// plus system time of both ends: our worker threads and the lrzsz children. --only runs
// the pairing of exactly that name (beside sz -> rz when it moves the file at full speed);
// given more than once, each pairing named.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "transfer/LinkPair.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/ZmodemTransfer.h"

namespace {

using namespace zmtest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 120000;

struct Options {
    std::vector<std::size_t> sizes = {2 * 1024 * 1024, 8 * 1024 * 1024, 32 * 1024 * 1024};
    int rounds = 7;
    std::vector<std::string> szExtra;
    std::vector<std::string> rzExtra;
    std::vector<std::string> only;  // runs only the pairings of these names (and sz -> rz)
    bool paced = true;

    bool Selects(const std::string& name) const { return std::find(only.begin(), only.end(), name) != only.end(); }
};

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Digits alone, at most that many, from 1: a text that is no number is never read as one.
std::optional<long> Count(const std::string& text, std::size_t digits) {
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return {};
    const long n = std::stol(text);
    if (n < 1) return {};
    return n;
}

int Refuse(const std::string& option, const std::string& value, const char* takes) {
    std::fprintf(stderr, "zmodem-bench: %s takes %s, not \"%s\"\n", option.c_str(), takes, value.c_str());
    return 2;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pacing of a fast serial line, as the sessions use above 9600 baud.
ZmodemTuning FastSerialTuning() {
    ZmodemTuning t;
    t.packetDelay = 0;
    t.zcrcqInterval = 25;
    t.subPacketLength = 1024;
    return t;
}

// The paced pairings use the tables' own rows: a VARO-M upload on the LAN (256-byte
// sub-packets, 1 ms after each, a ZCRCQ every 100, adapted), and on a serial line Pellan's
// VARO-M row (1024 bytes, 1 ms, a ZCRCQ every 25) and Mertok's VARO-S row at 38400 baud
// (256 bytes, 40 ms, a ZCRCQ every 100), the last two over a pseudo-terminal.
struct Paced {
    const char* name;
    ZmodemTuning tuning;
    TransportCode transport;
    LineKind line;
    std::size_t size;
    // The fastest the table allows over the whole transfer: a pause after every sub-packet
    // but the first (sent with the ZDATA) and the last; Pellan's region of whole
    // sub-packets ends with an empty one.
    double BoundMBs() const {
        const std::size_t length = std::size_t(tuning.subPacketLength);
        std::size_t packets = (size + length - 1) / length;
        if (tuning.sender == ZmodemTuning::Sender::Pellan && size % length == 0) ++packets;
        const double seconds = double(packets - 2) * tuning.packetDelay / 1e3;
        return double(size) / 1e6 / seconds;
    }
};

std::vector<Paced> PacedRows() {
    return {
        {"LAN, VARO-M", LookUpZmodemTuning(ZmodemTuning::Sender::Mertok, 0, TRANSPORT_LAN, 6), TRANSPORT_LAN,
         LineKind::SocketPair, 1024 * 1024},
        {"serial pty, Pellan VARO-M", LookUpZmodemTuning(ZmodemTuning::Sender::Pellan, 0, TRANSPORT_SERIAL, 6),
         TRANSPORT_SERIAL, LineKind::Pty, 2 * 1024 * 1024},
        {"serial pty, VARO-S 38400", LookUpZmodemTuning(ZmodemTuning::Sender::Mertok, 2, TRANSPORT_SERIAL, 5),
         TRANSPORT_SERIAL, LineKind::Pty, 48 * 1024},
    };
}

// One end of a pairing: lrzsz's program with its options, or our transfer object.
struct End {
    std::vector<std::string> lrzsz;  // empty: ours
};

double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

struct Round {
    double seconds = 0;
    double cpuSeconds = 0;
};

// Sends source from one end to the other into folder "to"; the seconds it took, or
// nothing when the transfer failed or the file arrived different.
std::optional<Round> RunOnce(const End& sender, const End& receiver, const ZmodemTuning& tuning,
                             TransportCode transport, LineKind kind, const fs::path& source,
                             const std::vector<unsigned char>& data, const fs::path& work) {
    const fs::path to = work / "to";
    fs::remove_all(to);
    fs::create_directories(to);
    const fs::path target = to / source.filename();
    const fs::path log = work / "lrzsz.log";
    Line line;
    if (!OpenLine(kind, line)) return std::nullopt;
    int theirs = line.theirs;
    int ours = line.ours;

    // The links outlive the transfers, whose ends stop a worker that still runs.
    std::optional<CFdTransport> sendLink, receiveLink;
    CZmodemTransfer ourSender, ourReceiver;
    ourSender.SetTuning(tuning);
    Child sendChild, receiveChild;

    const double cpuBefore = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
    const auto started = Clock::now();
    // The receiver first, so that nothing the sender says is lost.
    if (receiver.lrzsz.empty()) {
        if (!WriteFile(target, {})) return std::nullopt;
        receiveLink.emplace(theirs);
        ourReceiver.SetBlock(0, std::int32_t(data.size()));
        ourReceiver.SetReadTries(CZmodemTransfer::kSerialReadTries);
        ourReceiver.StartReceive(&*receiveLink, target.c_str(), transport);
    } else if (!receiveChild.Start(receiver.lrzsz, theirs, to, log)) {
        return std::nullopt;
    }
    if (sender.lrzsz.empty()) {
        sendLink.emplace(ours);
        ourSender.SetBlock(0, std::int32_t(data.size()));
        ourSender.SetReadTries(CZmodemTransfer::kSerialReadTries);
        ourSender.StartSend(&*sendLink, source.c_str(), transport);
    } else if (!sendChild.Start(Join(sender.lrzsz, {source.string()}), ours, source.parent_path(),
                                work / "lrzsz-send.log")) {
        return std::nullopt;
    }

    bool ok = true;
    if (sender.lrzsz.empty()) ok &= ourSender.WaitForEnd(kLimitMs) && ourSender.Result() == ZMODEM_SUCCESS;
    else ok &= sendChild.Wait(kLimitMs) == 0;
    if (receiver.lrzsz.empty()) ok &= ourReceiver.WaitForEnd(kLimitMs) && ourReceiver.Result() == ZMODEM_SUCCESS;
    else ok &= receiveChild.Wait(kLimitMs) == 0;
    Round r;
    r.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    r.cpuSeconds = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;

    ourSender.Cancel();
    ourReceiver.Cancel();
    if (!ok || ReadFile(target) != data) return std::nullopt;
    return r;
}

struct Pairing {
    Pairing(std::string n, End s, End r) : name(std::move(n)), sender(std::move(s)), receiver(std::move(r)) {}
    std::string name;
    End sender;
    End receiver;
    std::vector<Round> rounds;
    int failures = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figures {
    double mbs = 0, mbsLow = 0, mbsHigh = 0;  // median and spread of the throughput
    double cpu = 0, cpuLow = 0, cpuHigh = 0;  // CPU milliseconds per MB
};

Figures Summarise(const std::vector<Round>& rounds, std::size_t size) {
    const double mb = double(size) / 1e6;
    std::vector<double> mbs, cpu;
    for (const Round& r : rounds) {
        mbs.push_back(mb / r.seconds);
        cpu.push_back(1000 * r.cpuSeconds / mb);
    }
    Figures f;
    f.mbs = Median(mbs);
    f.mbsLow = *std::min_element(mbs.begin(), mbs.end());
    f.mbsHigh = *std::max_element(mbs.begin(), mbs.end());
    f.cpu = Median(cpu);
    f.cpuLow = *std::min_element(cpu.begin(), cpu.end());
    f.cpuHigh = *std::max_element(cpu.begin(), cpu.end());
    return f;
}

// The full-speed pairings, lrzsz's own sz -> rz first: the others are measured against it.
std::vector<Pairing> FullSpeedPairings(const Options& o) {
    const End ours;
    const End sz{Join({"sz", "-q", "-b"}, o.szExtra)};
    const End szEscaping{Join({"sz", "-q", "-e", "-b"}, o.szExtra)};
    const End rz{Join({"rz", "-q", "-b", "-y"}, o.rzExtra)};
    return {
        {"sz -> rz (lrzsz alone)", sz, rz},
        {"sz -e -> rz (lrzsz alone)", szEscaping, rz},
        {"ours -> ours", ours, ours},
        {"ours -> rz", ours, rz},
        {"sz -e -> ours", szEscaping, ours},
    };
}

// A paced pairing's name: its ends, then its row after a comma.
std::string PacedName(const Paced& paced, bool toRz) {
    return std::string(toRz ? "ours -> rz, " : "ours -> ours, ") + paced.name;
}

// Every pairing's name, the full-speed ones first.
std::vector<std::string> PairingNames(const Options& o) {
    std::vector<std::string> names;
    for (const Pairing& p : FullSpeedPairings(o)) names.push_back(p.name);
    for (const Paced& p : PacedRows())
        for (bool toRz : {false, true}) names.push_back(PacedName(p, toRz));
    return names;
}

// Runs every pairing on one file size and prints the table; the number of failed pairings.
int RunSize(std::size_t size, const Options& o, const fs::path& work) {
    const fs::path from = work / "from";
    fs::create_directories(from);
    const fs::path source = from / "payload.bin";
    const std::vector<unsigned char> data = RandomBytes(size, 2024);
    if (!WriteFile(source, data)) return 1;

    std::vector<Pairing> pairings = FullSpeedPairings(o);
    if (!o.only.empty())
        pairings.erase(std::remove_if(pairings.begin() + 1, pairings.end(), [&](const Pairing& p) { return !o.Selects(p.name); }),
                       pairings.end());

    // Rounds interleave the pairings, so that a busy moment of the machine hits them alike.
    for (int round = 0; round < o.rounds; ++round)
        for (Pairing& p : pairings) {
            if (auto r = RunOnce(p.sender, p.receiver, FastSerialTuning(), TRANSPORT_SERIAL, LineKind::SocketPair, source,
                                 data, work))
                p.rounds.push_back(*r);
            else
                ++p.failures;
        }

    std::printf("%zu bytes over a socket pair, %d rounds: median (lowest..highest)\n\n", size, o.rounds);
    std::printf("%-26s %22s %9s %24s %9s\n", "pairing", "MB/s", "vs sz->rz", "CPU ms per MB", "vs sz->rz");
    std::optional<Figures> reference;
    if (!pairings.front().rounds.empty()) reference = Summarise(pairings.front().rounds, size);
    int failures = 0;
    for (const Pairing& p : pairings) {
        if (p.rounds.empty()) {
            std::printf("%-26s %22s\n", p.name.c_str(), "FAILED");
            ++failures;
            continue;
        }
        const Figures f = Summarise(p.rounds, size);
        char mbs[64], cpu[64], mbsRatio[16] = "-", cpuRatio[16] = "-";
        std::snprintf(mbs, sizeof mbs, "%.1f (%.1f..%.1f)", f.mbs, f.mbsLow, f.mbsHigh);
        std::snprintf(cpu, sizeof cpu, "%.2f (%.2f..%.2f)", f.cpu, f.cpuLow, f.cpuHigh);
        if (reference) {
            std::snprintf(mbsRatio, sizeof mbsRatio, "%.2f", f.mbs / reference->mbs);
            std::snprintf(cpuRatio, sizeof cpuRatio, "%.2f", f.cpu / reference->cpu);
        }
        std::printf("%-26s %22s %9s %24s %9s", p.name.c_str(), mbs, mbsRatio, cpu, cpuRatio);
        if (p.failures) std::printf("  (%d rounds failed)", p.failures);
        std::printf("\n");
        if (p.failures) ++failures;
    }
    std::printf("\n");
    return failures;
}

// The paced pairings: our sender to our receiver and to rz on each row, with the rate as
// a share of the row's bound (sub-packet length / packet delay). The number failed.
int RunPaced(const Options& o, const fs::path& work) {
    const End ours;
    const End rz{Join({"rz", "-q", "-b", "-y"}, o.rzExtra)};
    struct Row {
        Paced paced;
        Pairing pairing;
    };
    std::vector<Row> rows;
    for (const Paced& p : PacedRows())
        for (bool toRz : {false, true}) {
            Row row{p, Pairing(PacedName(p, toRz), ours, toRz ? rz : ours)};
            if (o.only.empty() || o.Selects(row.pairing.name)) rows.push_back(std::move(row));
        }
    if (rows.empty()) return 0;
    std::map<std::size_t, std::vector<unsigned char>> files;
    const fs::path from = work / "paced";
    fs::create_directories(from);
    for (int round = 0; round < o.rounds; ++round)
        for (Row& r : rows) {
            const fs::path source = from / ("payload-" + std::to_string(r.paced.size) + ".bin");
            auto& data = files[r.paced.size];
            if (data.empty()) {
                data = RandomBytes(r.paced.size, 2025);
                if (!WriteFile(source, data)) return 1;
            }
            if (auto got = RunOnce(r.pairing.sender, r.pairing.receiver, r.paced.tuning, r.paced.transport, r.paced.line,
                                   source, data, work))
                r.pairing.rounds.push_back(*got);
            else
                ++r.pairing.failures;
        }
    std::printf("Paced pairings, %d rounds: median (lowest..highest) of the rate over the whole transfer;\n"
                "the bound is the rate of the table's pauses alone\n\n",
                o.rounds);
    std::printf("%-40s %8s %26s %11s %9s\n", "pairing", "bytes", "MB/s", "bound MB/s", "of bound");
    int failures = 0;
    for (const Row& r : rows) {
        const Pairing& p = r.pairing;
        if (p.rounds.empty()) {
            std::printf("%-40s %8zu %26s\n", p.name.c_str(), r.paced.size, "FAILED");
            ++failures;
            continue;
        }
        const Figures f = Summarise(p.rounds, r.paced.size);
        char mbs[64];
        std::snprintf(mbs, sizeof mbs, "%.4f (%.4f..%.4f)", f.mbs, f.mbsLow, f.mbsHigh);
        std::printf("%-40s %8zu %26s %11.4f %8.3f", p.name.c_str(), r.paced.size, mbs, r.paced.BoundMBs(),
                    f.mbs / r.paced.BoundMBs());
        if (f.mbsHigh > r.paced.BoundMBs()) std::printf("  (a round above the bound: %.3f)", f.mbsHigh / r.paced.BoundMBs());
        if (p.failures) std::printf("  (%d rounds failed)", p.failures);
        std::printf("\n");
        if (p.failures) ++failures;
    }
    std::printf("\n");
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((a == "--sizes" || a == "--size") && hasValue) {
            o.sizes.clear();
            std::string list = argv[++i];
            std::replace(list.begin(), list.end(), ',', ' ');
            for (const std::string& w : Words(list.c_str())) {
                const std::optional<long> size = Count(w, 10);
                if (!size) return Refuse(a, w, "sizes in bytes, from 1");
                o.sizes.push_back(std::size_t(*size));
            }
            if (o.sizes.empty()) return Refuse(a, list, "sizes in bytes, from 1");
        } else if (a == "--rounds" && hasValue) {
            const std::optional<long> rounds = Count(argv[++i], 6);
            if (!rounds) return Refuse(a, argv[i], "a number from 1");
            o.rounds = int(*rounds);
        } else if (a == "--sz-opts" && hasValue) {
            o.szExtra = Words(argv[++i]);
        } else if (a == "--rz-opts" && hasValue) {
            o.rzExtra = Words(argv[++i]);
        } else if (a == "--only" && hasValue) {
            o.only.push_back(argv[++i]);
        } else if (a == "--no-paced") {
            o.paced = false;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--sizes BYTES[,BYTES..]] [--rounds N] [--sz-opts \"OPTS\"] [--rz-opts \"OPTS\"] "
                         "[--only NAME]... [--no-paced]\n",
                         argv[0]);
            return 2;
        }
    }

    // A name of no pairing would run nothing it names, and end as a success.
    const std::vector<std::string> names = PairingNames(o);
    for (const std::string& name : o.only)
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            Refuse("--only", name, "the name of a pairing");
            std::fprintf(stderr, "the pairings:\n");
            for (const std::string& n : names) std::fprintf(stderr, "  %s\n", n.c_str());
            return 2;
        }

    ScratchDir scratch;
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "zmodem-bench: cannot make a temporary folder: %s\n", scratch.Error().c_str());
        return 1;
    }
    int failures = 0;
    // The paced pairings' names carry their row after a comma.
    const bool fullSpeed = o.only.empty() || std::any_of(o.only.begin(), o.only.end(), [](const std::string& n) {
                               return n.find(',') == std::string::npos;
                           });
    if (fullSpeed)
        for (std::size_t size : o.sizes) failures += RunSize(size, o, scratch.Path());
    if (o.paced) failures += RunPaced(o, scratch.Path());
    return failures == 0 ? 0 : 1;
}
