#pragma once
// The simulated system's side of a ZMODEM data phase, played by lrzsz: sz sends the
// database block of a download, rz takes an upload's block or an upgrade's image. The
// peer is independent of the tools' own ZMODEM code. Of the faults of the data itself it
// makes only the hold half-way (holdAfterData).
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "transfer/LinkPair.h"
#include "transfer/SimTransferStore.h"

class LrzszDataPhase : public SimTransferDataPhase {
public:
    LrzszDataPhase(const SimTransferBlock& block, SimTransferStore& store);
    ~LrzszDataPhase() override;

    void Start(SimSession& session) override;
    int Receive(SimSession& session, const BYTE* bytes, int count) override;
    bool Finished() const override { return m_done.load(); }

    static SimTransferDataPhaseFactory Factory();

private:
    void Pump(SimSession& session);
    void Finish();
    void Deliver();
    void Moved(int count);

    SimTransferBlock m_block;
    SimTransferStore& m_store;
    const SimTransferFaults m_faults;
    long long m_moved = 0;  // only the reader's in a download, only the session's otherwise
    zmtest::ScratchDir m_dir;
    zmtest::Line m_line;
    zmtest::Child m_child;
    std::thread m_reader;
    std::once_flag m_finish;
    std::atomic<bool> m_finished{false};  // the child sent its ZFIN
    std::atomic<bool> m_done{false};
};
