// The transfer tools' ISDN link: every received block decoded by CIsdnLink::DecodeIsdnBlock
// (kept in the ring when it is a data block), and Mertok's download taking the system's
// packets out of the ring with CIsdnPacketTransfer::ReceiveDataPcPacket and answering them.
//
// The far end is the input: each pump of the link runs its next step (a block, a send
// confirmation, a line drop, or nothing), and lets time pass on a fake clock once the
// script is used up, so the waits end at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "FuzzSupport.h"
#include "common/isdn/IsdnLink.h"
#include "common/isdn/IsdnPacketTransfer.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

namespace {
struct Step {
    enum Kind { Block, Confirm, LineDrop, Nothing } kind;
    std::vector<BYTE> block;
};

class ScriptLink : public CIsdnLink {
public:
    ScriptLink(ControlFrame::Tool tool, CRingBuffer& ring) : CIsdnLink(tool, ring) {}
    std::deque<Step> script;

protected:
    void PumpCapi() override {
        if (script.empty()) {
            platform::GetClock().SleepMs(600);
            return;
        }
        Step step = std::move(script.front());
        script.pop_front();
        switch (step.kind) {
        case Step::Block: OnDataBlockReceived(step.block.data(), step.block.size()); break;
        case Step::Confirm: static_cast<ICapiEvents&>(*this).OnDataB3Conf(1, 0); break;
        case Step::LineDrop: static_cast<ICapiEvents&>(*this).OnLineLost(); break;
        case Step::Nothing: break;
        }
    }
    DWORD SendBlock(const BYTE*, int, WORD) override { return 0; }
};

std::FILE* DbFile() {
    static std::FILE* file = std::tmpfile();
    return file;
}
}  // namespace

// Input: tool and trace choices, the expected service, checksum id, restart byte and packet
// number, the ring's size, the first expected packet; then the steps, each a kind byte and,
// for a block, a 16-bit length and the block's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::FakeClock clock;
    static const bool ready = (platform::SetClock(&clock), ResetSessionProgress(), true);
    (void)ready;
    fuzz::Input in(data, size);
    const BYTE choice = in.Byte();
    const ControlFrame::Tool tool = (choice & 1) ? ControlFrame::Tool::Pellan : ControlFrame::Tool::Mertok;
    IsdnTimingTable timing;
    timing.traceLevel = (choice >> 1) % 3;
    timing.retryCount.fill(1);
    timing.waitSeconds.fill(1);
    const BYTE service = in.Byte();
    const BYTE checksumId = in.Byte();
    const BYTE restartByte = in.Byte();
    const DWORD packetNumber = DWORD(in.Byte()) << 8 | in.Byte();
    CRingBuffer ring(64 + in.Byte() * 64);
    DWORD expected = in.Byte();

    ScriptLink link(tool, ring);
    link.StartSession(timing);
    link.SetService(service);
    link.SetExpectedChecksumId(checksumId);
    link.SetExpectedRestartByte(restartByte);
    link.SetSentPacketNumber(packetNumber);
    while (!in.Empty()) {
        Step step{Step::Kind(in.Byte() % 4), {}};
        if (step.kind == Step::Block) {
            const std::size_t length = (std::size_t(in.Byte()) | std::size_t(in.Byte()) << 8) % 2200;
            step.block = in.Take(length);
        }
        link.script.push_back(std::move(step));
    }

    std::FILE* db = (choice & 8) ? DbFile() : nullptr;
    if (db) std::rewind(db);
    CIsdnPacketTransfer transfer(link, "VARO-M");
    transfer.StartTransfer(0x100000, "db.usr");
    // Each receive ends by its wait's time-out at the latest, so the script runs out.
    for (int round = 0; round < 64 && !link.script.empty(); ++round) {
        const DWORD before = expected;
        transfer.ReceiveDataPcPacket(expected, db);
        if (expected != before && expected != before + 1) std::abort();
        if (std::strlen(link.VersionText()) >= std::size_t(CIsdnLink::kVersionTextSize)) std::abort();
        if (ring.Count() < 0 || ring.Count() > ring.Size()) std::abort();
    }
    return 0;
}
