#pragma once
// The data phase of the ISDN sessions: DataPcPacket frames, one per B3 block, each
// acknowledged before the next. The sending side builds and repeats them (Mertok's block
// upload, Pellan's image); Mertok's download receives the system's packets and answers
// them with DATA_ACK or DATA_NACK.
#include <cstdio>

#include "DataPcPacket.h"
#include "IsdnLink.h"

// Results of the packet steps.
inline constexpr int ISDN_PACKET_OK = 0;
inline constexpr int ISDN_PACKET_NACK = 1;
inline constexpr int ISDN_PACKET_NOT_WRITTEN = 8;  // the data could not be written (the session's file error)
inline constexpr int ISDN_PACKET_RETRY_FAILED = 20;
inline constexpr int ISDN_PACKET_NO_CONFIRMATION = 22;
inline constexpr int ISDN_PACKET_NO_ANSWER = 24;
inline constexpr int ISDN_PACKET_OTHER_WAIT = 25;
inline constexpr int ISDN_PACKET_LINE_DROPPED = 31;

class CIsdnPacketTransfer {
public:
    // The system's name for the "No response from %s" line.
    CIsdnPacketTransfer(CIsdnLink& link, const char* systemName);

    // A new transfer of size bytes: packet 0, no bytes done yet.
    void StartTransfer(DWORD size, const CString& fileName);
    DWORD PacketNumber() const { return m_packetNumber; }
    int PacketCount() const { return m_packetCount; }
    int CurrentBytes() const { return m_currentBytes; }
    int LastPacketBytes() const { return m_lastPacketBytes; }
    const DataPcPacket& Packet() const { return m_packet; }

    // Reads the next packet's data from source; Mertok passes the block size, so that a
    // packet never runs past its block (0: no limit).
    int BuildDataPcPacket(std::FILE* source, DWORD blockSize);
    // Sends the packet until it is acknowledged: 0, 20 when the retransmissions are used
    // up, 31 when the line dropped.
    int SendDataPcPacket();
    // One send and the waits for its confirmation and answer: 0 ACK, 1 NACK, 22, 24, 25, 31.
    int SendAndWait();
    // After an acknowledged packet: its bytes count and the next number is due.
    void AdvancePacket();

    // Mertok's download.
    int SendDataAck(bool ack, DWORD number);
    // Takes the system's next packet and answers it; writes its data at the file's position
    // when it is the expected one, and then advances expected. 8 when the data could not be
    // written: the packet is not acknowledged, and WriteError tells why.
    int ReceiveDataPcPacket(DWORD& expected, std::FILE* dbFile);
    // Why the last transfer's data could not be written (errno), 0 while they could.
    int WriteError() const { return m_writeError; }

private:
    CIsdnLink& m_link;
    const char* m_systemName;
    CString m_fileName;
    DataPcPacket m_packet;
    DWORD m_packetNumber = 0;
    int m_packetCount = 0;
    int m_currentBytes = 0;
    int m_lastPacketBytes = 0;
    // Time-outs in a row while receiving, answered by acknowledging the last packet again.
    int m_receiveRetries = 0;
    int m_writeError = 0;
};
