#pragma once
// The steps of the transfer service, as the system meets them, and the faults it can
// be told to make at each.
#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/WinTypes.h"

enum class SimTransferStep {
    NegoStart,     // the greeting when the service comes up
    Password,      // PASSWORD_REQ
    Service,       // SERVICE_REQ
    Version,       // VERSION_REQ
    DatabaseInfo,  // DATABASE_INF
    Start,         // START_REQ
    BootRomCheck,  // CHECKSUM_INF id 0x10
    DataPhase,     // where the data would flow: after START_ACK, for an upgrade after the boot ROM ACK (ISDN: START_ACK)
    ImageCheck,    // CHECKSUM_INF id 0x11
    Restart,       // RESTART_REQ
    FlashUp,       // FLASH_UP_REQ
    ServiceEnd,    // SERVICE_END_INF
};

// What the system does wrong once with one ISDN data packet (by its number). In an
// upload or an upgrade the system answers the tool's packet with PACKET_FAIL or DATA_NACK;
// in a download it sends the packet before instead (Duplicate), the packet after
// (OutOfOrder), or the packet with a wrong sum.
enum class SimPacketFault { PacketFail, Nack, Duplicate, OutOfOrder, BadSum };

struct SimTransferFaults {
    static constexpr int kAlways = INT_MAX;

    // Refusals, counted down per arrival of the step (kAlways: for ever): PASSWORD_NACK,
    // SERVICE_NACK, CHECKSUM_NACK of the boot ROM or of the image whatever its sum.
    // Steps without a NACK in the protocol ignore this.
    std::map<SimTransferStep, int> nack;
    // Steps left unanswered, counted down the same way.
    std::map<SimTransferStep, int> silent;
    // The line drops when the step comes, instead of an answer.
    std::set<SimTransferStep> dropAt;
    // ISDN data packets, each fault taken once when its packet comes due.
    std::map<DWORD, SimPacketFault> packetFaults;
    // VERSION_INF carries this text instead of the model's (a system of another model).
    std::string versionText;
    // The data phase: the line drops once this many data bytes have passed, either
    // way, repeats included (-1: never).
    long long dropAfterData = -1;
    // The data phase: the line drops where the system would give the answer that closes
    // the phase: in an upload or an upgrade once the data is stored, in place of the
    // answer that confirms it (ZMODEM: the ZRINIT after ZEOF; ISDN: the last packet's
    // DATA_ACK); in a download in place of ZMODEM's ZFIN, or over ISDN once the tool's
    // DATA_ACK of the last packet came.
    bool dropAtClose = false;
    // The data phase: the line drops once the phase has ended well on both sides, before
    // the tool's next control frame is answered (ZMODEM: when the exchange's last bytes,
    // "OO" or the tool's ZFIN, came; ISDN: an upload once the last packet's DATA_ACK has
    // gone out, a download as dropAtClose). The system holds an upload's data by then.
    bool dropAfterPhase = false;
    // The data phase, receiving: the ZACK of the first ZCRCQ comes after the tool's wait
    // for it. The system keeps it back until the tool, its wait over, sends again (that
    // sub-packet under ZDATA(p - L)) and sends it in one write with its answer to that.
    bool lateZack = false;
    // The data phase: every N-th data byte moved arrives altered (0: none). With N above
    // the sub-packet length every repeat gets through.
    int corruptEvery = 0;
    // The data phase: once this many data bytes have passed, either way, the system
    // stalls, taking and sending nothing, until holdRelease is set or kLongestHoldMs have
    // gone (-1: never): a line that slows down half-way, so that a watcher sees the
    // transfer under way however fast the machine moves the rest.
    long long holdAfterData = -1;
    std::shared_ptr<std::atomic<bool>> holdRelease = std::make_shared<std::atomic<bool>>(false);
    // Set once the system has stalled: a data phase that ignored holdAfterData would leave
    // the watcher to race the transfer.
    std::shared_ptr<std::atomic<bool>> holdBegun = std::make_shared<std::atomic<bool>>(false);
    static constexpr int kLongestHoldMs = 30000;

    // True when the data moved goes from `before` to `after` across holdAfterData.
    bool HoldDue(long long before, long long after) const {
        return holdAfterData >= 0 && before < holdAfterData && after >= holdAfterData;
    }
    // Stalls the calling thread while the hold is due. It stays at work meanwhile, never
    // asleep, so that a paused clock stands still: the program's waits do not run out
    // while the watcher, on real time, looks.
    void HoldIfDue(long long before, long long after) const {
        if (!HoldDue(before, after)) return;
        *holdBegun = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestHoldMs);
        while (!*holdRelease && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    }
};
