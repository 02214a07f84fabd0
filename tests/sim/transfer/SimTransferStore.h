#pragma once
// What the simulated system keeps for its transfer service: the programming database
// (an image per model), the software image an upgrade delivered and what was flashed,
// the service ends, every frame that arrived and the faults in force. One per system
// (SimSystem::GroupStore), shared by all connections, safe from any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "SimTransferFaults.h"
#include "core/SimModel.h"

class SimSession;
class SimTransferStore;

// The block a started service moves: the database range that DATABASE_INF confirmed,
// or, for an upgrade, the whole image (address and size 0: the image's length is not told).
struct SimTransferBlock {
    BYTE service = 0;
    DWORD address = 0;
    DWORD size = 0;
};

// Where the data would flow once a service has started. The data phase (ZMODEM on
// serial, modem and LAN links) plugs in here; without one, control frames simply go on.
class SimTransferDataPhase {
public:
    virtual ~SimTransferDataPhase() = default;
    virtual void Start(SimSession& session) = 0;
    // Bytes from the tool while the phase runs; returns how many it took. Bytes after
    // the phase finished are control frames again.
    virtual int Receive(SimSession& session, const BYTE* bytes, int count) = 0;
    virtual bool Finished() const = 0;
};

using SimTransferDataPhaseFactory =
    std::function<std::unique_ptr<SimTransferDataPhase>(const SimTransferBlock&, SimTransferStore&)>;

class SimTransferStore {
public:
    struct ServiceEnd {
        BYTE service;
        BYTE resetFlag;
    };

    explicit SimTransferStore(const SimModel& model);

    SimTransferFaults Faults() const;
    void SetFaults(SimTransferFaults faults);
    // Consumes one count of a counted fault for the step; true when it applies now.
    bool TakeNack(SimTransferStep step);
    bool TakeSilence(SimTransferStep step);
    bool DropsAt(SimTransferStep step) const;
    // Removes and gives the fault set for the ISDN data packet of that number.
    bool TakePacketFault(DWORD number, SimPacketFault& fault);

    // VERSION_INF's text: the model's, or the fault's.
    std::string VersionText() const;

    DWORD DbBase() const { return m_dbBase; }
    DWORD DbSize() const { return m_dbSize; }
    // True when [address, address + size) lies inside the database (size above 0).
    bool InDatabase(DWORD address, DWORD size) const;
    // The database bytes at an MPB address; empty outside the database.
    std::vector<BYTE> ReadDatabase(DWORD address, DWORD size) const;
    // Stores bytes at an MPB address; false (nothing stored) outside the database.
    bool WriteDatabase(DWORD address, const std::vector<BYTE>& bytes);
    // The image the system starts with: a fixed pattern of its model, so that tests can
    // tell a download's bytes apart per model.
    static std::vector<BYTE> InitialDatabase(const SimModel& model);

    // The software image an upgrade's data phase delivers, piece by piece; a restart
    // clears it, and the image check compares its sum.
    void ReceiveImage(const BYTE* bytes, int count);
    void ClearImage();
    WORD ReceivedImageSum() const;
    std::vector<BYTE> ReceivedImage() const;
    // FLASH_UP_REQ of a verified image writes it into the flash.
    void FlashImage();
    std::vector<BYTE> FlashedImage() const;
    int FlashCount() const;

    void RecordServiceEnd(BYTE service, BYTE resetFlag);
    std::vector<ServiceEnd> ServiceEnds() const;

    // Every frame a tool sent, in order of arrival.
    void RecordFrame(const std::vector<BYTE>& frame);
    std::vector<std::vector<BYTE>> Frames() const;

    void SetDataPhase(SimTransferDataPhaseFactory factory);
    SimTransferDataPhaseFactory DataPhase() const;
    // joined: the answer that starts the data (START_ACK, the boot ROM's CHECKSUM_ACK,
    // RESTART_ACK) and the data phase's opening go out in one write, as a real system
    // may send them; false (the default): each in a write of its own.
    void SetJoinedDataStart(bool joined);
    bool JoinedDataStart() const;

private:
    static bool TakeCount(std::map<SimTransferStep, int>& counts, SimTransferStep step);

    mutable std::mutex m_mutex;
    const SimModel& m_model;
    const DWORD m_dbBase;
    const DWORD m_dbSize;
    SimTransferFaults m_faults;
    std::vector<BYTE> m_database;
    std::vector<BYTE> m_image;
    std::vector<BYTE> m_flashed;
    int m_flashCount = 0;
    std::vector<ServiceEnd> m_ends;
    std::vector<std::vector<BYTE>> m_frames;
    SimTransferDataPhaseFactory m_dataPhase;
    bool m_joinedDataStart = false;
};
