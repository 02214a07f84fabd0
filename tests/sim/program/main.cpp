// varo-sim: the simulated VARO system on a TCP port, for trying the programs by hand.
// `varo-sim --help` lists the options. --pty serves the console and frames on a serial
// line at PATH (a link to a pseudo-terminal) as on TCP; --modem puts a Hayes modem in
// front of them there. --isdn puts an ISDN network in front of the system, reached
// through libcapi20's remote-CAPI module on the loopback port it prints. --transfer-port
// serves the transfer tools' service alone on its own port (5002 on a real system and by
// default, left out when busy; 0 picks a free port); on serial lines the console word
// "wemzal" reaches it.
// --mpb-version runs another MPB software version than the model's (the items that grew
// with it follow). --write-database and --write-image make sample files for the transfer
// tools and end.
#include <cctype>
#include <cerrno>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "capi/RemoteCapiServer.h"
#include "core/FileToWrite.h"
#include "capi/SimIsdnPeer.h"
#include "core/SimSystem.h"
#include "core/SimVersion.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"
#include "transfer/SimZmodem.h"

namespace {
// The signals that end the program: blocked in every thread from the start and taken by
// the main thread alone with sigwait, so one that comes at any moment (before the wait
// began, or while another thread runs) ends it.
sigset_t StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    return stops;
}

// The model when none is named, as in every launcher: Caldra, Mertok and Pellan all serve
// it, and the wizards of the transfer tools preselect it.
constexpr const char* kProgramModel = "VARO-M";

constexpr const char* kHelp =
    "usage: varo-sim [OPTION]...\n"
    "The simulated VARO system, for trying Caldra, Mertok and Pellan without a telephone system.\n"
    "\n"
    "  --model NAME           VARO-S, VARO-M (default) or VARO-L, each also with -Hotel;\n"
    "                         the transfer tools take VARO-L as a VARO-MX\n"
    "  --password XXXX        the administration password (default 1234)\n"
    "  --mpb-version V        the MPB software version, such as 2.2Fb (default: the model's)\n"
    "  --port N               Caldra's TCP port (default 5103; 0: a free port)\n"
    "  --transfer-port N      the transfer tools' TCP port (default 5002, left out when busy;\n"
    "                         0: a free port)\n"
    "  --any                  listen on every address instead of 127.0.0.1 only\n"
    "  --pty PATH             also serve a serial line: a pseudo-terminal linked at PATH\n"
    "  --modem PATH           also serve a Hayes modem line: a pseudo-terminal linked at PATH\n"
    "  --isdn                 also serve an ISDN network through libcapi20's remote CAPI\n"
    "  --write-database FILE  write a database file (*.USR) of the system for Mertok, then end\n"
    "  --write-image FILE     write a software image (*.BIN) for Pellan, then end\n"
    "  --help                 show this and end\n";

int Usage() {
    std::fputs(kHelp, stderr);
    return 2;
}

// An option's value refused: what it takes, then the usage.
int Refuse(const std::string& option, const std::string& value, const char* takes) {
    std::fprintf(stderr, "varo-sim: %s takes %s, not \"%s\"\n", option.c_str(), takes, value.c_str());
    return Usage();
}

// Decimal digits alone (no sign, no blanks), 0 to 65535.
std::optional<int> PortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    const int port = std::stoi(text);
    if (port > 65535) return {};
    return port;
}

// Writes bytes into a new or emptied file, never through a link at its path; empty when
// done, else what went wrong.
std::string WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    platform::FileToWrite opened = platform::OpenFileToWrite(path.c_str(), platform::WriteMode::Empty, 0666);
    std::FILE* file = opened.TakeStream("wb");
    if (!file) return opened.problem.IsEmpty() ? path + ": " + std::strerror(errno) : opened.problem.str();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written) return path + ": " + std::strerror(written ? errno : error);
    return {};
}

// A database file as a download from this system makes it: the 176-byte header (creator
// text, version text, the magic DE AD C0 DE, base and size, Flag1 0xE0 for the whole
// database), then the database as it lies in memory.
std::string WriteDatabaseFile(const std::string& path, const SimTransferStore& store) {
    std::vector<BYTE> file(176, 0);
    auto text = [&](size_t at, const std::string& value) {
        for (size_t i = 0; i < value.size() && i < 16; ++i) file[at + i] = BYTE(value[i]);
    };
    auto dword = [&](size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = BYTE(value >> (24 - 8 * i));
    };
    text(0, "WQMUD-1.0Ah");
    text(16, store.VersionText());
    dword(32, 0xDEADC0DE);
    dword(36, store.DbBase());
    dword(40, store.DbSize());
    file[44] = 0xE0;
    const std::vector<BYTE> database = store.ReadDatabase(store.DbBase(), store.DbSize());
    file.insert(file.end(), database.begin(), database.end());
    return WriteFileBytes(path, file);
}

// A software image as the MPB takes it: the magic "DOZIDERO", then 64 KB of a pattern.
std::string WriteImageFile(const std::string& path) {
    std::vector<BYTE> image(64 * 1024);
    for (size_t i = 0; i < image.size(); ++i) image[i] = BYTE(i * 13 + (i >> 8));
    std::memcpy(image.data(), "DOZIDERO", 8);
    return WriteFileBytes(path, image);
}

// Digit, point, digit, upper-case letter, lower-case letter.
bool IsVersion(const std::string& v) {
    return v.size() == 5 && std::isdigit(BYTE(v[0])) && v[1] == '.' && std::isdigit(BYTE(v[2])) &&
           std::isupper(BYTE(v[3])) && std::islower(BYTE(v[4]));
}
}  // namespace

int main(int argc, char** argv) {
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    int port = 5103;
    int transferPort = SimTransferStream::kRealPort;
    bool transferPortNamed = false;
    const SimModel* model = FindSimModel(kProgramModel);
    std::string password = "1234";
    bool any = false;
    bool isdn = false;
    std::string ptyPath, modemPath, version, databaseFile, imageFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if ((arg == "--port" || arg == "--transfer-port") && hasValue) {
            const std::optional<int> v = PortNumber(argv[++i]);
            if (!v) return Refuse(arg, argv[i], "a port number from 0 to 65535");
            (arg == "--port" ? port : transferPort) = *v;
            if (arg == "--transfer-port") transferPortNamed = true;
        } else if (arg == "--model" && hasValue) {
            model = FindSimModel(argv[++i]);
            if (!model) return Refuse(arg, argv[i], "VARO-S, VARO-M or VARO-L, each also with -Hotel");
        } else if (arg == "--password" && hasValue) {
            password = argv[++i];
        } else if (arg == "--pty" && hasValue) {
            ptyPath = argv[++i];
        } else if (arg == "--modem" && hasValue) {
            modemPath = argv[++i];
        } else if (arg == "--mpb-version" && hasValue) {
            version = argv[++i];
            if (!IsVersion(version)) return Refuse(arg, version, "an MPB version such as 2.2Fb");
        } else if (arg == "--write-database" && hasValue) {
            databaseFile = argv[++i];
        } else if (arg == "--write-image" && hasValue) {
            imageFile = argv[++i];
        } else if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--any") {
            any = true;
        } else if (arg == "--isdn") {
            isdn = true;
        } else {
            return Usage();
        }
    }
    SimSystem system(*model, password);
    SimTransferStore& transferStore = system.GroupStore<SimTransferStore>();
    // The transfer tools' data phase runs on the system's own ZMODEM, as on a real system,
    // which sends its opening right behind START_ACK.
    transferStore.SetDataPhase(SimZmodemDataPhase::Factory());
    transferStore.SetJoinedDataStart(true);
    if (!version.empty()) {
        system.SetVersionText(SimVersionTextAt(*model, version));
        SimTransferFaults faults;
        faults.versionText = model->TransferVersionText();
        faults.versionText.replace(faults.versionText.size() - version.size(), version.size(), version);
        transferStore.SetFaults(faults);
    }
    if (!databaseFile.empty() || !imageFile.empty()) {
        std::string problem = databaseFile.empty() ? "" : WriteDatabaseFile(databaseFile, transferStore);
        if (problem.empty() && !imageFile.empty()) problem = WriteImageFile(imageFile);
        if (!problem.empty()) {
            std::fprintf(stderr, "varo-sim: cannot write %s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    SimTcpServer server(system);
    if (!server.Start(std::uint16_t(port), any)) {
        std::fprintf(stderr, "varo-sim: cannot listen on port %d: %s\n", port, std::strerror(errno));
        return 1;
    }
    // A second varo-sim beside the first still serves its administration port, unless the
    // transfer port was asked for.
    SimTcpServer transfer(system, SimTransferStream::Factory());
    if (!transfer.Start(std::uint16_t(transferPort), any)) {
        const int error = errno;
        if (transferPortNamed) {
            std::fprintf(stderr, "varo-sim: cannot listen on transfer port %d: %s\n", transferPort, std::strerror(error));
            return 1;
        }
        std::fprintf(stderr, "varo-sim: no transfer service, cannot listen on port %d: %s\n", transferPort,
                     std::strerror(error));
    }
    SimPtyServer line(SimSessionPeers(system));
    if (!ptyPath.empty()) {
        if (!line.Start(ptyPath)) {
            std::fprintf(stderr, "varo-sim: cannot make the serial line %s: %s\n", ptyPath.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("varo-sim: serial line at %s\n", line.DevicePath().c_str());
    }
    SimModem modem(SimSessionPeers(system));
    if (!modemPath.empty()) {
        if (!modem.Start(modemPath)) {
            std::fprintf(stderr, "varo-sim: cannot make the modem %s: %s\n", modemPath.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("varo-sim: modem at %s\n", modem.DevicePath().c_str());
    }
    CRemoteCapiServer network;
    if (isdn) {
        network.SetPeerFactory([&system](const RemoteCapiCall&) { return std::make_unique<SimIsdnPeer>(system); });
        if (!network.Start()) {
            std::fprintf(stderr, "varo-sim: cannot start the ISDN network: %s\n", std::strerror(errno));
            return 1;
        }
        std::printf("varo-sim: ISDN network for libcapi20: \"REMOTE rcapi 127.0.0.1 %d\" in $HOME/.capi20rc\n",
                    network.Port());
    }
    std::printf("varo-sim: %s (MPB %s) listening on %s:%u\n", model->name, SimMpbVersion(system.VersionText()).c_str(),
                any ? "0.0.0.0" : "127.0.0.1", server.Port());
    if (transfer.Port()) std::printf("varo-sim: transfer service on port %u\n", transfer.Port());
    std::fflush(stdout);
    int stop = 0;
    while (sigwait(&stops, &stop) != 0) {
    }
    network.Stop();
    modem.Stop();
    line.Stop();
    transfer.Stop();
    server.Stop();
    return 0;
}
