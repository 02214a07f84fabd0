// zmodem-bench: moves one file of random bytes over a socket pair with our ZMODEM engine
// and with lrzsz, and prints each pairing's throughput beside lrzsz's own sz -> rz.
//
//   zmodem-bench [--size BYTES] [--rounds N] [--sz-opts "OPTS"] [--rz-opts "OPTS"]
//
// Every pairing runs N rounds on the same file; the best round counts, the received file
// must be identical, and a pairing that fails is reported as such.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LinkPair.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/ZmodemTransfer.h"

namespace {

using namespace zmtest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 120000;

struct Options {
    std::size_t size = 2 * 1024 * 1024;
    int rounds = 5;
    std::vector<std::string> szExtra;
    std::vector<std::string> rzExtra;
};

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pacing of a fast serial line, as the sessions use above 9600 baud.
ZmodemTuning FastTuning() {
    ZmodemTuning t;
    t.packetDelay = 0;
    t.zcrcqInterval = 25;
    t.subPacketLength = 1024;
    return t;
}

// One end of a pairing: lrzsz's program with its options, or our transfer object.
struct End {
    std::vector<std::string> lrzsz;  // empty: ours
};

// Sends source from one end to the other into folder "to"; the seconds it took, or
// nothing when the transfer failed or the file arrived different.
std::optional<double> RunOnce(const End& sender, const End& receiver, const fs::path& source,
                              const std::vector<unsigned char>& data, const fs::path& work) {
    const fs::path to = work / "to";
    fs::remove_all(to);
    fs::create_directories(to);
    const fs::path target = to / source.filename();
    const fs::path log = work / "lrzsz.log";
    Line line;
    if (!OpenLine(LineKind::SocketPair, line)) return std::nullopt;
    int theirs = line.theirs;
    int ours = line.ours;

    // The links outlive the transfers, whose ends stop a worker that still runs.
    std::optional<CFdTransport> sendLink, receiveLink;
    CZmodemTransfer ourSender, ourReceiver;
    ourSender.SetTuning(FastTuning());
    Child sendChild, receiveChild;

    const auto started = Clock::now();
    // The receiver first, so that nothing the sender says is lost.
    if (receiver.lrzsz.empty()) {
        if (!WriteFile(target, {})) return std::nullopt;
        receiveLink.emplace(theirs);
        ourReceiver.SetBlock(0, std::int32_t(data.size()));
        ourReceiver.StartReceive(&*receiveLink, target.c_str(), TRANSPORT_SERIAL);
    } else if (!receiveChild.Start(receiver.lrzsz, theirs, to, log)) {
        return std::nullopt;
    }
    if (sender.lrzsz.empty()) {
        sendLink.emplace(ours);
        ourSender.SetBlock(0, std::int32_t(data.size()));
        ourSender.StartSend(&*sendLink, source.c_str(), TRANSPORT_SERIAL);
    } else if (!sendChild.Start(Join(sender.lrzsz, {source.string()}), ours, source.parent_path(),
                                work / "lrzsz-send.log")) {
        return std::nullopt;
    }

    bool ok = true;
    if (sender.lrzsz.empty()) ok &= ourSender.WaitForEnd(kLimitMs) && ourSender.Result() == ZMODEM_SUCCESS;
    else ok &= sendChild.Wait(kLimitMs) == 0;
    if (receiver.lrzsz.empty()) ok &= ourReceiver.WaitForEnd(kLimitMs) && ourReceiver.Result() == ZMODEM_SUCCESS;
    else ok &= receiveChild.Wait(kLimitMs) == 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    ourSender.Cancel();
    ourReceiver.Cancel();
    if (!ok || ReadFile(target) != data) return std::nullopt;
    return seconds;
}

struct Pairing {
    const char* name;
    End sender;
    End receiver;
    std::optional<double> best;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) o.size = std::size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--rounds" && hasValue) o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sz-opts" && hasValue) o.szExtra = Words(argv[++i]);
        else if (a == "--rz-opts" && hasValue) o.rzExtra = Words(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--size BYTES] [--rounds N] [--sz-opts \"OPTS\"] [--rz-opts \"OPTS\"]\n",
                         argv[0]);
            return 2;
        }
    }

    ScratchDir scratch;
    if (scratch.Path().empty()) return 1;
    const fs::path from = scratch.Path() / "from";
    fs::create_directories(from);
    const fs::path source = from / "payload.bin";
    const std::vector<unsigned char> data = RandomBytes(o.size, 2024);
    if (!WriteFile(source, data)) return 1;

    const End ours;
    const End sz{Join({"sz", "-q", "-b"}, o.szExtra)};
    const End szEscaping{Join({"sz", "-q", "-e", "-b"}, o.szExtra)};
    const End rz{Join({"rz", "-q", "-b", "-y"}, o.rzExtra)};
    std::vector<Pairing> pairings = {
        {"sz -> rz (lrzsz alone)", sz, rz, {}},
        {"sz -e -> rz (lrzsz alone)", szEscaping, rz, {}},
        {"ours -> ours", ours, ours, {}},
        {"ours -> rz", ours, rz, {}},
        {"sz -e -> ours", szEscaping, ours, {}},
    };

    // Rounds interleave the pairings, so that a busy moment of the machine hits them alike.
    for (int round = 0; round < o.rounds; ++round)
        for (Pairing& p : pairings)
            if (auto s = RunOnce(p.sender, p.receiver, source, data, scratch.Path()))
                p.best = p.best ? std::min(*p.best, *s) : *s;

    std::printf("%zu bytes over a socket pair, best of %d rounds\n\n", o.size, o.rounds);
    std::printf("%-28s %10s %10s %10s\n", "pairing", "seconds", "MB/s", "vs sz->rz");
    const std::optional<double> reference = pairings.front().best;
    int failures = 0;
    for (const Pairing& p : pairings) {
        if (!p.best) {
            std::printf("%-28s %10s\n", p.name, "FAILED");
            ++failures;
            continue;
        }
        const double mbs = double(o.size) / *p.best / 1e6;
        if (reference)
            std::printf("%-28s %10.3f %10.2f %10.2f\n", p.name, *p.best, mbs, *reference / *p.best);
        else
            std::printf("%-28s %10.3f %10.2f %10s\n", p.name, *p.best, mbs, "-");
    }
    return failures == 0 ? 0 : 1;
}
