#pragma once
// The MPB's transfer service on one connection: it greets with NEGO_START, takes the
// administration password, grants the upgrade (0x11), upload (0x12) and download (0x13)
// services, tells its version, confirms database blocks, starts the service, checks the
// boot ROM and the image's sum, restarts and flashes, and ends the service. Serial and
// modem lines reach it through the console word "wemzal"; the LAN through a port of its
// own (5002 on a real system). The faults of SimTransferStore apply at each step.
#include <memory>

#include "SimControlFrames.h"
#include "SimTransferStore.h"
#include "core/SimStream.h"
#include "core/SimSystem.h"

class SimTransferStream : public SimStream {
public:
    static constexpr const char* kConsoleWord = "wemzal";
    static constexpr int kRealPort = 5002;

    // greet false: the call was greeted with NEGO_START before the service was chosen
    // (an ISDN call, which also carries the administration service, and whose upgrade
    // has no boot ROM check).
    // dataPhase, when set, carries the data instead of the store's (the ISDN call's packets).
    explicit SimTransferStream(SimSystem& system, bool greet = true, SimTransferDataPhaseFactory dataPhase = {});
    ~SimTransferStream() override;
    // For a port that serves the transfer service alone (SimTcpServer's service).
    static SimSystem::StreamFactory Factory();

    void Start(SimSession& session) override;
    void Receive(SimSession& session, const BYTE* bytes, int count) override;

    BYTE Service() const { return m_service; }

private:
    void OnFrame(SimSession& session, const SimControl::Frame& frame);
    // Drops the line or stays silent as the faults say; true when the step is answered.
    bool Answers(SimSession& session, SimTransferStep step);
    void Send(SimSession& session, const std::vector<BYTE>& frame);
    void Drop(SimSession& session);
    // The point where data would flow: a plugged-in data phase takes over the bytes.
    void DataDue(SimSession& session, const SimTransferBlock& block);
    // The answer that lets the data flow, then the data phase: in one write when the
    // store says so (never on an ISDN call, whose blocks each carry one message).
    void AnswerThenData(SimSession& session, const std::vector<BYTE>& answer, const SimTransferBlock& block);

    void OnPassword(SimSession& session, const SimControl::Frame& frame);
    void OnService(SimSession& session, const SimControl::Frame& frame);
    void OnDatabaseInfo(SimSession& session, const SimControl::Frame& frame);
    void OnStart(SimSession& session, const SimControl::Frame& frame);
    void OnChecksum(SimSession& session, const SimControl::Frame& frame);
    void OnRestart(SimSession& session, const SimControl::Frame& frame);
    void OnFlashUp(SimSession& session);
    void OnServiceEnd(const SimControl::Frame& frame);

    SimSystem& m_system;
    SimTransferStore& m_store;
    SimControl::FrameReader m_reader;
    bool m_greet;
    bool m_dropped = false;
    bool m_passwordOk = false;
    BYTE m_service = 0;
    bool m_blockConfirmed = false;
    SimTransferBlock m_block;
    bool m_started = false;
    bool m_bootRomOk = false;
    bool m_verified = false;
    std::unique_ptr<SimTransferDataPhase> m_dataPhase;
    SimTransferDataPhaseFactory m_ownDataPhase;
};
