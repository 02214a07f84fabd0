// varo-sim: the simulated VARO system on a TCP port, for trying the programs by hand.
//   varo-sim [--port N] [--model VARO-S|VARO-M|VARO-L[-Hotel]] [--password XXXX] [--any]
//            [--pty PATH] [--modem PATH] [--isdn] [--transfer-port N]
// --pty serves the console and frames on a serial line at PATH (a link to a
// pseudo-terminal) as on TCP; --modem puts a Hayes modem in front of them there.
// --isdn puts an ISDN network in front of the system, reached through libcapi20's
// remote-CAPI module on the loopback port it prints. --transfer-port serves the transfer
// tools' service alone on its own port (5002 on a real system and by default; 0 picks a
// free port); on serial lines the console word "wemzal" reaches it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "capi/RemoteCapiServer.h"
#include "capi/SimIsdnPeer.h"
#include "core/SimSystem.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"
#include "transfer/SimZmodem.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr, "usage: varo-sim [--port N] [--model VARO-S|VARO-M|VARO-L[-Hotel]] [--password XXXX] [--any] [--pty PATH] [--modem PATH] [--isdn] [--transfer-port N]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 5103;
    int transferPort = SimTransferStream::kRealPort;
    const SimModel* model = &DefaultSimModel();
    std::string password = "1234";
    bool any = false;
    bool isdn = false;
    std::string ptyPath, modemPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if ((arg == "--port" || arg == "--transfer-port") && hasValue) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 65535) return Usage();
            (arg == "--port" ? port : transferPort) = int(v);
        } else if (arg == "--model" && hasValue) {
            model = FindSimModel(argv[++i]);
            if (!model) return Usage();
        } else if (arg == "--password" && hasValue) {
            password = argv[++i];
        } else if (arg == "--pty" && hasValue) {
            ptyPath = argv[++i];
        } else if (arg == "--modem" && hasValue) {
            modemPath = argv[++i];
        } else if (arg == "--any") {
            any = true;
        } else if (arg == "--isdn") {
            isdn = true;
        } else {
            return Usage();
        }
    }
    SimSystem system(*model, password);
    // The transfer tools' data phase runs on the system's own ZMODEM, as on a real system.
    system.GroupStore<SimTransferStore>().SetDataPhase(SimZmodemDataPhase::Factory());
    SimTcpServer server(system);
    if (!server.Start(std::uint16_t(port), any)) {
        std::fprintf(stderr, "varo-sim: cannot listen on port %d: %s\n", port, std::strerror(errno));
        return 1;
    }
    // A second varo-sim beside the first still serves its administration port.
    SimTcpServer transfer(system, SimTransferStream::Factory());
    if (!transfer.Start(std::uint16_t(transferPort), any)) {
        std::fprintf(stderr, "varo-sim: no transfer service, cannot listen on port %d: %s\n", transferPort,
                     std::strerror(errno));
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
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("varo-sim: %s listening on %s:%u\n", model->name, any ? "0.0.0.0" : "127.0.0.1", server.Port());
    if (transfer.Port()) std::printf("varo-sim: transfer service on port %u\n", transfer.Port());
    std::fflush(stdout);
    while (!g_stop) pause();
    network.Stop();
    modem.Stop();
    line.Stop();
    transfer.Stop();
    server.Stop();
    return 0;
}
