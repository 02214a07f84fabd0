/*
 * Moves a file over the link in numbered packets of up to 1024 data bytes, each answered before
 * the next. To send, StartTransfer comes first, then for each packet BuildDataPcPacket,
 * SendDataPcPacket and, once that succeeds, AdvancePacket. To receive, ReceiveDataPcPacket takes
 * one record from the link's ring, checks and writes it, and answers with SendDataAck, while the
 * caller keeps the expected number. Both directions count their bytes in m_currentBytes and
 * publish them for the progress display.
 */
#include "IsdnPacketTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/files/DownloadWrites.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"

namespace {
// The first data bytes a trace line shows.
std::string FirstBytes(const BYTE* data, int n) {
    std::string text;
    char item[8];
    for (int i = 0; i < std::min(n, 10); ++i) {
        std::snprintf(item, sizeof item, " %02X", data[i]);
        text += item;
    }
    return text;
}
}  // namespace

CIsdnPacketTransfer::CIsdnPacketTransfer(CIsdnLink& link, const char* systemName)
    : m_link(link), m_systemName(systemName) {}

void CIsdnPacketTransfer::StartTransfer(DWORD size, const CString& fileName) {
    m_fileName = fileName;
    m_packetNumber = 0;
    // Rounded up so that a partial last packet counts: 2500 bytes give 3523 / 1024 = 3 packets,
    // and exactly 1024 bytes give 1.
    m_packetCount = int((size + DataPcPacket::kDataSize - 1) / DataPcPacket::kDataSize);
    m_currentBytes = 0;
    m_lastPacketBytes = 0;
    m_receiveRetries = 0;
    m_writeError = 0;
    SetCurrentBytes(0);
}

// Reads on from the stream's position, so it is called once per packet; a retransmission reuses
// m_packet and does not come here. A short read is only traced, as the last packet of a file is
// usually short. The result is 0 in each case.
int CIsdnPacketTransfer::BuildDataPcPacket(std::FILE* source, DWORD blockSize) {
    const bool mertok = m_link.Tool() == ControlFrame::Tool::Mertok;
    CString line;
    // Taken before the read, so the trace shows where the packet's data start in the file.
    if (mertok) line.Format("> Curr[0x%08X] ", unsigned(std::ftell(source)));
    BYTE data[DataPcPacket::kDataSize] = {};
    int n = int(std::fread(data, 1, sizeof data, source));
    // For Mertok a blockSize above 0 ends the data there even if the file goes on: with 1500 and
    // 1024 bytes already sent, a full read is cut to 476. The bytes beyond n stay out of the
    // packet, since Build copies only n.
    if (mertok && blockSize > 0 && DWORD(m_currentBytes) + DWORD(n) > blockSize)
        n = std::max(0, int(blockSize) - m_currentBytes);
    if (mertok) {
        CString tail;
        tail.Format(" ..(%d bytes)", n);
        WriteTrace((line + FirstBytes(data, n).c_str() + tail).c_str());
    }
    if (n != DataPcPacket::kDataSize) {
        m_link.TracePrintf("-----------------------------\n");
        m_link.TracePrintf(" Block length does not match\n");
        m_link.TracePrintf(" Only %u bytes are read\n", unsigned(n));
        m_link.TracePrintf("-----------------------------\n");
    }
    m_packet.Build(m_link.Service(), m_packetNumber, data, n);
    // The decoder compares the answer with this number, so it has to be set before the packet is
    // sent.
    m_link.SetSentPacketNumber(m_packetNumber);
    m_lastPacketBytes = n;
    return 0;
}

// Waits twice for one packet: first for the driver's confirmation, then for the remote system's
// answer. Both waits may send the frame again by themselves, below the retries of
// SendDataPcPacket.
int CIsdnPacketTransfer::SendAndWait() {
    const IsdnPacketStates& states = PacketStatesOf(m_link.Tool());
    // Both states are named so that an answer arriving during the first wait is still there for
    // the second.
    m_link.SendFrame(m_packet.bytes.data(), DataPcPacket::kSize, 1, {states.dataPcConf, states.dataAnswer});
    int r = m_link.IsdnWaitReply(states.dataPcConf);
    if (r == ISDN_REPLY_RETRY_OVER) {
        m_link.TracePrintf("ERROR : CAPI Timeout while sending DATA_PC\n");
        return ISDN_PACKET_NO_CONFIRMATION;
    }
    if (r == ISDN_REPLY_LINE_DROPPED) {
        m_link.TracePrintf("ERROR : Disconnection while sending DATA_PC\n");
        return ISDN_PACKET_LINE_DROPPED;
    }
    r = m_link.IsdnWaitReply(states.dataAnswer);
    switch (r) {
    case ISDN_REPLY_ACK:
        return ISDN_PACKET_OK;
    case ISDN_REPLY_NACK:
        return ISDN_PACKET_NACK;
    case ISDN_REPLY_RETRY_OVER:
        m_link.TracePrintf("ERROR : No response for DATA_PC from remote system\n");
        return ISDN_PACKET_NO_ANSWER;
    case ISDN_REPLY_LINE_DROPPED:
        m_link.TracePrintf("ERROR : Disconnection while waiting for DATA_ACK or NACK\n");
        return ISDN_PACKET_LINE_DROPPED;
    // Reached when the wait returns ISDN_REPLY_OK, which tells neither ACK nor NACK.
    default:
        return ISDN_PACKET_OTHER_WAIT;
    }
}

int CIsdnPacketTransfer::SendDataPcPacket() {
    const bool detailed = m_link.DetailedTrace();
    if (detailed) {
        m_link.TracePrintf("\n -------------------");
        m_link.TracePrintf("\n --- Packet %04d ---", int(m_packetNumber));
        m_link.TracePrintf("\n -------------------\n\n");
    }
    SetStatusName("TRANSMITTING");
    int r = SendAndWait();
    // The first sending is followed by at most three more of the same packet under the same
    // number. A dropped line ends the loop at once, as there is nothing left to send on.
    for (int retry = 1; r != ISDN_PACKET_OK && r != ISDN_PACKET_LINE_DROPPED && retry <= 3; ++retry) {
        SetStatusName("RETRYING");
        bool named = true;
        if (r == ISDN_PACKET_NACK)
            m_link.TracePrintf(" NACK received !!\n");
        else if (r == ISDN_PACKET_NO_CONFIRMATION)
            m_link.TracePrintf(" CAPI does not respond !!\n");
        else if (r == ISDN_PACKET_NO_ANSWER)
            m_link.TracePrintf(" No response from %s !!\n", m_systemName);
        else
            named = false;
        if (named) m_link.TracePrintf(" Retry %d :\n", retry);
        if (detailed) m_link.TracePrintf("\n -- Packet %d Retransmission --\n\n", int(m_packetNumber));
        r = SendAndWait();
    }
    if (r == ISDN_PACKET_OK || r == ISDN_PACKET_LINE_DROPPED) return r;
    if (detailed) {
        m_link.TracePrintf("\n");
        m_link.TracePrintf(" Retransmission failed by waiting time expiring!\n");
        m_link.TracePrintf(" File transfer terminated : %s\n\n", m_fileName.c_str());
    }
    SetStatusName("RETRY_FAILED");
    // The caller gets this one result whichever failure the last attempt had; the kind is only in
    // the trace.
    return ISDN_PACKET_RETRY_FAILED;
}

void CIsdnPacketTransfer::AdvancePacket() {
    // Counts the bytes really carried, not the packet size: a file of 1500 bytes goes to 1024 and
    // then 1500. Called after a failed packet, it would skip that packet's number.
    m_currentBytes += m_lastPacketBytes;
    SetCurrentBytes(m_currentBytes);
    ++m_packetNumber;
}

// The result tells only whether the answer went out: ISDN_PACKET_OK comes back after a NACK too.
int CIsdnPacketTransfer::SendDataAck(bool ack, DWORD number) {
    SetStatusName(ack ? "SEND ACK" : "SEND NACK");
    const CByteArray frame = ControlFrame::BuildDataAnswer(m_link.Service(), number, ack);
    const IsdnPacketStates& states = PacketStatesOf(m_link.Tool());
    // The system's next packet may overtake the confirmation of this answer.
    m_link.SendFrame(frame.GetData(), frame.GetSize(), 1, {states.answerConf, states.dataPacket});
    const int r = m_link.IsdnWaitReply(states.answerConf);
    if (r == ISDN_REPLY_RETRY_OVER) return ISDN_PACKET_NO_CONFIRMATION;
    if (r == ISDN_REPLY_LINE_DROPPED) return ISDN_PACKET_LINE_DROPPED;
    if (!m_link.HasOutput()) return ISDN_PACKET_OK;
    std::string line = "ACK/NACK      > ";
    char item[8];
    for (int i = 0; i < frame.GetSize(); ++i) {
        std::snprintf(item, sizeof item, "%02x ", frame[i]);
        line += item;
    }
    m_link.WriteOutput((line + "\n").c_str());
    return ISDN_PACKET_OK;
}

// Handles one wait and at most one packet. Because a sent NACK also returns ISDN_PACKET_OK, the
// caller sees that a packet was accepted only by expected having moved on.
int CIsdnPacketTransfer::ReceiveDataPcPacket(DWORD& expected, std::FILE* dbFile) {
    SetStatusName("RECEIVING DATA");
    const int wait = m_link.IsdnWaitReply(PacketStatesOf(m_link.Tool()).dataPacket);
    if (wait == ISDN_REPLY_RETRY_OVER) {
        m_link.TracePrintf("ERROR : CAPI Timeout while receiving DATA_PC\n");
        // There is no earlier packet to acknowledge yet, and expected - 1 would wrap to
        // 0xFFFFFFFF, so packet 0 is asked for with a NACK.
        if (expected == 0) {
            m_link.TracePrintf("ERROR : Receiving first packet. send nack\n");
            return SendDataAck(false, 0);
        }
        // Acknowledges the last good packet again, in case the first ACK was lost: with 5
        // expected, ACK 4 goes out after each of three timeouts in a row, and the fourth gives up.
        // A wait that ends in another way resets the count.
        if (m_receiveRetries < 3) {
            ++m_receiveRetries;
            m_link.TracePrintf("ERROR : CAPI Timeout(ERROR_TIMEOUT_RESP). Retry_count = %d\n", m_receiveRetries);
            return SendDataAck(true, expected - 1);
        }
        m_link.TracePrintf("ERROR : CAPI Timeout(ERROR_TIMEOUT_RESP). Return TIMEOUT_CAPI.");
        m_receiveRetries = 0;
        return ISDN_PACKET_NO_CONFIRMATION;
    }
    if (wait == ISDN_REPLY_LINE_DROPPED) {
        m_link.TracePrintf("ERROR : Disconnection while receiving DATA_PC\n");
        m_receiveRetries = 0;
        return ISDN_PACKET_LINE_DROPPED;
    }
    m_receiveRetries = 0;

    CRingBuffer& ring = m_link.Ring();
    BYTE size[2];
    const int sizeRead = ring.GetBlock(size, 2);
    if (sizeRead < 2) {
        m_link.TracePrintf("ERROR : Reading size from temporary buffer(tmplen = %d) in receive_packet\n", sizeRead);
        // Without a whole length the start of the next record is unknown, so the ring is emptied
        // and the packet requested again.
        ring.Clear();
        return SendDataAck(false, expected);
    }
    const int length = size[0] | size[1] << 8;
    BYTE block[DataPcPacket::kSize];
    // The length is compared before the read because block has room for exactly one packet.
    const int read = length == DataPcPacket::kSize ? ring.GetBlock(block, length) : 0;
    if (read != DataPcPacket::kSize) {
        m_link.TracePrintf("ERROR : Reading data from temporary buffer(tmplen = %d, pklen = %d) in receive_packet\n",
                           read, length);
        ring.Clear();
        return SendDataAck(false, expected);
    }

    const ReceivedDataPc packet = ReadDataPcPacket(block, read);
    if (packet.number == expected) {
        // A length beyond the data field marks a damaged packet, like a wrong sum.
        if (!packet.sumMatches || !packet.lengthFits()) {
            m_link.TracePrintf("ERROR : checksum error\n");
            return SendDataAck(false, expected);
        }
        // From here dataLength is at most 1024, so the trace and the write stay inside block.
        const BYTE* data = block + DataPcPacket::kDataOffset;
        CString line;
        line.Format("> Curr[0x%08X] ", unsigned(dbFile ? std::ftell(dbFile) : 0));
        WriteTrace((line + FirstBytes(data, packet.dataLength).c_str()).c_str());
        // Written before the ACK, so the remote system is not told to go on with data that could
        // not be stored. A failure returns without an answer. With a null dbFile the data are
        // counted and acknowledged but not kept.
        if (dbFile && !DownloadWrites::Write(dbFile, data, std::size_t(packet.dataLength))) {
            // Saved at once, since the calls that follow may change errno.
            m_writeError = errno;
            char reason[256];
            m_link.TracePrintf("ERROR : Writing DB file failed : %s\n",
                               ::strerror_r(m_writeError, reason, sizeof reason));
            return ISDN_PACKET_NOT_WRITTEN;
        }
        m_currentBytes += packet.dataLength;
        SetCurrentBytes(m_currentBytes);
        const int r = SendDataAck(true, expected);
        // Moves on even when the ACK could not be confirmed, because the data are already written;
        // if the packet comes again it is then taken as a repeat and not written twice.
        ++expected;
        return r;
    }
    // A repeat means that the ACK did not arrive, so it is sent again and the data are dropped.
    // The test for 0 keeps expected - 1 from wrapping.
    if (expected > 0 && packet.number == expected - 1) {
        m_link.TracePrintf("Warn : last data was received again\n");
        return SendDataAck(true, expected - 1);
    }
    m_link.TracePrintf("Warn : wrong order of data was received\n");
    // The NACK names the packet wanted: if 7 comes while 5 is expected, 5 is requested and
    // expected stays.
    return SendDataAck(false, expected);
}
