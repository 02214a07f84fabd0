#pragma once
// The send session: pushes one file region to a ZMODEM receiver, paced by a pause after
// every sub-packet and a ZCRCQ every n sub-packets. Runs on the transfer's worker thread.
#include <cstdint>
#include <vector>

#include "core/WinTypes.h"

class CZmodemTransfer;
struct ZmodemState;

class CZmodemSendSession {
public:
    explicit CZmodemSendSession(CZmodemTransfer& transfer);
    // The worker's body (ZmodemSendThread); the result goes to the transfer.
    void Run();

    // Sends count sub-packets from the data file's position: 1, or -99 when the region
    // ended (its last sub-packet and the ZEOF went out).
    int SendDataSubPacket(int count, int frameEnd);

    static constexpr int kWaitZrinit = 102;
    static constexpr int kWaitZsinitAck = 104;
    static constexpr int kWaitZrpos = 105;
    static constexpr int kSending = 106;
    static constexpr int kAllSent = 190;
    static constexpr int kZfinSent = 191;
    static constexpr int kEnded = 0;
    static constexpr int kRegionEnded = -99;
    // The file held less than the region: the session ended as failed.
    static constexpr int kReadFailed = -98;

    // The packet delay and ZCRCQ interval as they are now.
    int PacketDelay() const { return m_delay; }
    int ZcrcqInterval() const { return m_interval; }

private:
    void RunSession();
    int AbortCode() const;
    const char* Text(const char* mertok, const char* pellan) const;
    void SetState(int state);
    bool CountError();
    void End(int result, bool cancel);
    bool EndIfLinkLost();
    bool EndIfStopped();
    bool WrongAnswer(int h, const char* badFormat);
    bool RetryAt(std::int32_t position, const char* format);
    void Seek(std::int32_t position);
    void StepZrinit();
    void StepZsinitAck();
    void StepZrpos();
    void StartData(std::int32_t position);
    void SendingLoop();
    bool WaitForAck();
    void FinalPhase();
    void SpeedUp();
    void SlowDown();
    void TracePacing();
    bool SkipStale(int h);

    CZmodemTransfer& m_t;
    ZmodemState& m_zs;
    const bool m_paced;  // Pellan's PacedZmodemSendThread
    int m_ackTime = 0;   // of the last ZCRCQ acknowledgement
    int m_state = kWaitZrinit;
    int m_delay = 0;
    int m_interval = 1;
    int m_sinceChange = 0;  // sub-packets since d or n last changed
    bool m_progressShown = true;  // the last sub-packet's figures were shown
    std::int32_t m_regionSize = 0;
    // What went out and came back during the opening, to tell a repeated answer to an
    // earlier step (rz answers our ZRQINIT beside its own first ZRINIT) from a new one.
    int m_zrqinitsSent = 0;
    int m_zrinitsSeen = 0;
    int m_zsinitsSent = 0;
    int m_zacksSeen = 0;
    BYTE m_header[4] = {};
    std::vector<BYTE> m_data;
};
