/*
 * Holds what outlives a single connection of the simulated transfer service: faults, database,
 * image and a log of what arrived. A connection uses up faults, moves bytes in and out of the
 * database and records its frames, while the records can be read from another thread. One mutex
 * guards the members that change, and the getters return copies, so a caller's copy does not
 * follow later changes. An upgrade gathers its image piece by piece, has its sum compared and then
 * flashes it; clearing the image starts that path again.
 */
#include "SimTransferStore.h"

#include <algorithm>

// The model is kept by reference, so it must outlive the store; the base and size are copied and
// stay constant.
SimTransferStore::SimTransferStore(const SimModel& model)
    : m_model(model), m_dbBase(model.dbBase), m_dbSize(model.dbSize), m_database(InitialDatabase(model)) {}

// The copy still shares holdRelease and holdBegun, which are shared pointers: a release set later
// reaches a data phase that took its copy earlier.
SimTransferFaults SimTransferStore::Faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void SimTransferStore::SetFaults(SimTransferFaults faults) {
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

// The caller holds m_mutex. A count of 2 gives true, true, then false; kAlways is left as it is
// and so never runs out.
bool SimTransferStore::TakeCount(std::map<SimTransferStep, int>& counts, SimTransferStep step) {
    auto it = counts.find(step);
    if (it == counts.end() || it->second <= 0) return false;
    if (it->second != SimTransferFaults::kAlways) --it->second;
    return true;
}

bool SimTransferStore::TakeNack(SimTransferStep step) {
    std::lock_guard lock(m_mutex);
    return TakeCount(m_faults.nack, step);
}

// Leaves `fault` untouched when the packet has none. The entry is erased, so a repeat of the same
// packet goes through.
bool SimTransferStore::TakePacketFault(DWORD number, SimPacketFault& fault) {
    std::lock_guard lock(m_mutex);
    const auto it = m_faults.packetFaults.find(number);
    if (it == m_faults.packetFaults.end()) return false;
    fault = it->second;
    m_faults.packetFaults.erase(it);
    return true;
}

bool SimTransferStore::TakeSilence(SimTransferStep step) {
    std::lock_guard lock(m_mutex);
    return TakeCount(m_faults.silent, step);
}

// Unlike the counted faults this one is not used up: the step drops the line each time it comes.
bool SimTransferStore::DropsAt(SimTransferStep step) const {
    std::lock_guard lock(m_mutex);
    return m_faults.dropAt.count(step) > 0;
}

std::string SimTransferStore::VersionText() const {
    std::lock_guard lock(m_mutex);
    return m_faults.versionText.empty() ? m_model.TransferVersionText() : m_faults.versionText;
}

// Reads constants alone and takes no lock, so ReadDatabase and WriteDatabase can call it before
// they lock.
bool SimTransferStore::InDatabase(DWORD address, DWORD size) const {
    // In 64 bits: an address near the top must not wrap round into the database.
    const unsigned long long end = static_cast<unsigned long long>(address) + size;
    // With address 0xFFFFFFF0 and size 0x20 the end is 0x100000010, past the database; in 32 bits
    // it would be 0x10.
    return size > 0 && address >= m_dbBase && end <= static_cast<unsigned long long>(m_dbBase) + m_dbSize;
}

std::vector<BYTE> SimTransferStore::ReadDatabase(DWORD address, DWORD size) const {
    if (!InDatabase(address, size)) return {};
    std::lock_guard lock(m_mutex);
    const auto first = m_database.begin() + std::ptrdiff_t(address - m_dbBase);
    return std::vector<BYTE>(first, first + std::ptrdiff_t(size));
}

bool SimTransferStore::WriteDatabase(DWORD address, const std::vector<BYTE>& bytes) {
    // The cast cuts a length to 32 bits, so the full length is compared with the database size as
    // well.
    if (!InDatabase(address, DWORD(bytes.size())) || bytes.size() > m_dbSize) return false;
    std::lock_guard lock(m_mutex);
    std::copy(bytes.begin(), bytes.end(), m_database.begin() + std::ptrdiff_t(address - m_dbBase));
    return true;
}

std::vector<BYTE> SimTransferStore::InitialDatabase(const SimModel& model) {
    std::vector<BYTE> image(model.dbSize);
    const BYTE seed = BYTE(model.modelCode[0]);
    // The higher index bytes make neighbouring 256-byte stretches differ: index 0x0002 gives 2,
    // index 0x0102 gives 3, each then mixed with the seed.
    for (size_t i = 0; i < image.size(); ++i) image[i] = BYTE(i ^ (i >> 8) ^ (i >> 16) ^ seed);
    return image;
}

void SimTransferStore::ReceiveImage(const BYTE* bytes, int count) {
    if (!bytes || count <= 0) return;
    std::lock_guard lock(m_mutex);
    m_image.insert(m_image.end(), bytes, bytes + count);
}

void SimTransferStore::ClearImage() {
    std::lock_guard lock(m_mutex);
    m_image.clear();
}

WORD SimTransferStore::ReceivedImageSum() const {
    std::lock_guard lock(m_mutex);
    WORD sum = 0;
    // The sum wraps at 16 bits: 0xFFFF plus 2 gives 1.
    for (BYTE b : m_image) sum = WORD(sum + b);
    return sum;
}

std::vector<BYTE> SimTransferStore::ReceivedImage() const {
    std::lock_guard lock(m_mutex);
    return m_image;
}

void SimTransferStore::FlashImage() {
    std::lock_guard lock(m_mutex);
    m_flashed = m_image;
    ++m_flashCount;
}

std::vector<BYTE> SimTransferStore::FlashedImage() const {
    std::lock_guard lock(m_mutex);
    return m_flashed;
}

int SimTransferStore::FlashCount() const {
    std::lock_guard lock(m_mutex);
    return m_flashCount;
}

void SimTransferStore::RecordServiceEnd(BYTE service, BYTE resetFlag) {
    std::lock_guard lock(m_mutex);
    m_ends.push_back({service, resetFlag});
}

std::vector<SimTransferStore::ServiceEnd> SimTransferStore::ServiceEnds() const {
    std::lock_guard lock(m_mutex);
    return m_ends;
}

void SimTransferStore::RecordFrame(const std::vector<BYTE>& frame) {
    std::lock_guard lock(m_mutex);
    m_frames.push_back(frame);
}

std::vector<std::vector<BYTE>> SimTransferStore::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void SimTransferStore::SetDataPhase(SimTransferDataPhaseFactory factory) {
    std::lock_guard lock(m_mutex);
    m_dataPhase = std::move(factory);
}

// Gives a copy to be called after the lock is gone: a factory that asks the store for its faults
// would otherwise lock the same mutex twice.
SimTransferDataPhaseFactory SimTransferStore::DataPhase() const {
    std::lock_guard lock(m_mutex);
    return m_dataPhase;
}

void SimTransferStore::SetJoinedDataStart(bool joined) {
    std::lock_guard lock(m_mutex);
    m_joinedDataStart = joined;
}

bool SimTransferStore::JoinedDataStart() const {
    std::lock_guard lock(m_mutex);
    return m_joinedDataStart;
}
