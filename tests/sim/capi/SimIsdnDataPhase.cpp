/*
 * Plays the system's end of a block transfer in fixed-size numbered packets. Start loads a
 * download's data but sends nothing; the tool makes the first move. Receive then routes each block
 * by service, either to the side that checks and stores packets or to the side that reads answers
 * and picks the next packet. Both pass their data through DropsWith before storing or sending it,
 * which is where holds and mid-data drops take effect.
 */
#include "SimIsdnDataPhase.h"

#include <algorithm>

#include "core/SimSession.h"

namespace {
constexpr BYTE STX = 0x02, ETX = 0x03, kDataPc = 0x15, kDataAck = 0x16, kDataNack = 0x17;
constexpr BYTE kDownload = 0x13, kUpgrade = 0x11;

DWORD GetDword(const BYTE* in) { return DWORD(in[0]) << 24 | DWORD(in[1]) << 16 | DWORD(in[2]) << 8 | in[3]; }

WORD Sum(const BYTE* packet) {
    WORD sum = 0;
    for (int i = 0; i < 1033; ++i) sum = WORD(sum + packet[i]);
    return sum;
}
}  // namespace

SimIsdnDataPhase::SimIsdnDataPhase(const SimTransferBlock& block, SimTransferStore& store)
    : m_block(block), m_store(store), m_faults(store.Faults()) {}

SimTransferDataPhaseFactory SimIsdnDataPhase::Factory() {
    return [](const SimTransferBlock& block, SimTransferStore& store) {
        return std::make_unique<SimIsdnDataPhase>(block, store);
    };
}

std::vector<BYTE> SimIsdnDataPhase::Packet(BYTE service, DWORD number, const BYTE* data, int length) {
    length = std::clamp(length, 0, kDataSize);
    // The size is the same for any data: 9 header bytes, 1024 of zero-padded data, 2 of sum and
    // ETX. The sum covers the padding too.
    std::vector<BYTE> p(kPacketSize, 0);
    p[0] = STX, p[1] = service, p[2] = kDataPc;
    p[3] = BYTE(number >> 24), p[4] = BYTE(number >> 16), p[5] = BYTE(number >> 8), p[6] = BYTE(number);
    p[7] = BYTE(length >> 8), p[8] = BYTE(length);
    std::copy_n(data, length, p.begin() + 9);
    const WORD sum = Sum(p.data());
    p[1033] = BYTE(sum >> 8), p[1034] = BYTE(sum);
    p[1035] = ETX;
    return p;
}

void SimIsdnDataPhase::Start(SimSession&) {
    if (m_block.service != kDownload) return;
    m_data = m_store.ReadDatabase(m_block.address, m_block.size);
    // Rounds up: 2500 bytes make 3 packets, the last with 452 bytes. An empty block is finished at
    // once.
    m_packets = DWORD((m_data.size() + kDataSize - 1) / kDataSize);
    if (m_packets == 0) m_finished = true;
}

int SimIsdnDataPhase::Receive(SimSession& session, const BYTE* bytes, int count) {
    if (m_dropped) return count;  // the line is gone
    return m_block.service == kDownload ? ReceiveAnswer(session, bytes, count) : ReceivePacket(session, bytes, count);
}

int SimIsdnDataPhase::ReceivePacket(SimSession& session, const BYTE* bytes, int count) {
    if (count != kPacketSize || bytes[0] != STX || bytes[1] != m_block.service || bytes[2] != kDataPc ||
        bytes[count - 1] != ETX) {
        // Returning 0 leaves the block unconsumed for the caller. An upgrade finishes only this
        // way, as no size check closes it.
        m_finished = true;
        return 0;
    }
    const DWORD number = GetDword(bytes + 3);
    const int length = bytes[7] << 8 | bytes[8];
    const bool sound = WORD(bytes[1033] << 8 | bytes[1034]) == Sum(bytes) && length <= kDataSize;
    // Must come before the order check, which would refuse the repeat. The data is not appended
    // again.
    if (number + 1 == m_expected) {
        Answer(session, true, number);  // our answer was lost: the packet came again
        return count;
    }
    if (number != m_expected || !sound) {
        Answer(session, false, number);
        return count;
    }
    SimPacketFault fault;
    // Reached only by a packet that would be accepted. Both faults leave m_expected alone, so the
    // same number has to come again; other kinds are ignored in this direction.
    if (m_store.TakePacketFault(number, fault)) {
        if (fault == SimPacketFault::PacketFail) {
            session.Write(std::vector<BYTE>{STX, 0xEE, 0x10, ETX});
            return count;
        }
        if (fault == SimPacketFault::Nack) {
            Answer(session, false, number);
            return count;
        }
    }
    if (DropsWith(session, length)) return count;
    if (m_block.service == kUpgrade) {
        m_store.ReceiveImage(bytes + 9, length);
    } else {
        m_data.insert(m_data.end(), bytes + 9, bytes + 9 + length);
    }
    ++m_expected;
    // The block is in the database before the tool hears that its last packet arrived.
    if (m_block.service != kUpgrade && m_data.size() >= m_block.size) {
        // Cuts what the last packet carried beyond the block: for a size of 1500, two full packets
        // give 2048 bytes.
        m_data.resize(m_block.size);
        m_store.WriteDatabase(m_block.address, m_data);
        m_finished = true;
        if (m_faults.dropAtClose) {
            DropLine(session);
            return count;
        }
    }
    Answer(session, true, number);
    // Here the tool has its answer before the drop; with dropAtClose it gets none, though the data
    // is stored.
    if (m_finished && m_faults.dropAfterPhase) DropLine(session);
    return count;
}

int SimIsdnDataPhase::ReceiveAnswer(SimSession& session, const BYTE* bytes, int count) {
    if (count != 9 || bytes[0] != STX || bytes[1] != kDownload || (bytes[2] != kDataAck && bytes[2] != kDataNack) ||
        bytes[3] != 4 || bytes[8] != ETX) {
        m_finished = true;
        return 0;
    }
    const DWORD number = GetDword(bytes + 4);
    // The answer's number alone decides what goes out. With 3 packets, NACK 0 sends 0, ACK 0 sends
    // 1, ACK 1 sends 2 and ACK 2 ends the phase.
    if (bytes[2] == kDataNack) {
        SendPacket(session, number);
    } else if (number + 1 < m_packets) {
        SendPacket(session, number + 1);
    } else if (m_faults.dropAtClose || m_faults.dropAfterPhase) {
        DropLine(session);
    } else {
        m_finished = true;
    }
    return count;
}

void SimIsdnDataPhase::SendPacket(SimSession& session, DWORD number) {
    if (number >= m_packets) return;
    DWORD sent = number;
    bool badSum = false;
    SimPacketFault fault;
    if (m_store.TakePacketFault(number, fault)) {
        // At either end of the block there is no neighbour to swap in, so the right packet is
        // sent.
        if (fault == SimPacketFault::Duplicate && number > 0) sent = number - 1;
        if (fault == SimPacketFault::OutOfOrder && number + 1 < m_packets) sent = number + 1;
        badSum = fault == SimPacketFault::BadSum;
    }
    const std::size_t at = std::size_t(sent) * kDataSize;
    const int length = int(std::min<std::size_t>(kDataSize, m_data.size() - at));
    if (DropsWith(session, length)) return;
    std::vector<BYTE> packet = Packet(kDownload, sent, m_data.data() + at, length);
    if (badSum) packet[1034] ^= 0x5A;
    session.Write(packet);
}

void SimIsdnDataPhase::Answer(SimSession& session, bool ack, DWORD number) {
    session.Write(std::vector<BYTE>{STX, m_block.service, ack ? kDataAck : kDataNack, 0x04, BYTE(number >> 24),
                                    BYTE(number >> 16), BYTE(number >> 8), BYTE(number), ETX});
}

bool SimIsdnDataPhase::DropsWith(SimSession& session, int length) {
    // Needs m_moved before it advances. With dropAfterData 1500 the first 1024 bytes pass and the
    // second packet, reaching 2048, drops the line. A negative value disables this.
    m_faults.HoldIfDue(m_moved, m_moved + length);
    m_moved += length;
    if (m_faults.dropAfterData < 0 || m_moved <= m_faults.dropAfterData) return false;
    DropLine(session);
    return true;
}

void SimIsdnDataPhase::DropLine(SimSession& session) {
    m_dropped = true;
    session.Drop();
}
