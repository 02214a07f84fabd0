#pragma once
// The receive session: takes one file region from a ZMODEM sender into the data file
// at the block's offset. Runs on the transfer's worker thread.
#include <cstdint>

#include "core/CString.h"
#include "core/WinTypes.h"

class CZmodemTransfer;
struct ZmodemState;

class CZmodemReceiveSession {
public:
    explicit CZmodemReceiveSession(CZmodemTransfer& transfer);
    // The worker's body (ZmodemReceiveThread); the result goes to the transfer.
    void Run();

    // 4 when a ZFILE and its information were taken, else -1.
    int ReceiveFileInfo();
    // The frame end of one data sub-packet written to the file, the engine's failure
    // value, or '@' when the file could not be written.
    int ReceiveFileData();

    // State numbers of the session.
    static constexpr int kWaitZrqinit = 201;
    static constexpr int kWaitZsinit = 202;
    static constexpr int kWaitZfile = 203;
    static constexpr int kWaitZdata = 204;
    static constexpr int kReceiving = 207;
    // ReceiveFileData: the sub-packet would reach past the block.
    static constexpr int kBeyondBlock = 'B';
    static constexpr int kWaitZeof = 290;
    static constexpr int kWaitZfin = 291;
    static constexpr int kFinished = 292;

    static constexpr int kAttentionLength = 120;
    static constexpr int kSubPacketLength = 1024;

private:
    void SetState(int state);
    bool CountError();
    void End(int result, bool cancel);
    bool EndIfLinkLost();
    bool EndIfStopped();
    enum class MissOrder { LinkFirst, CountFirst };
    CString MissLine(int h, const char* timeoutFormat, const CString& otherLine) const;
    bool Missed(const CString& line, int tooMany, MissOrder order = MissOrder::LinkFirst);
    void StepZrqinit();
    void StepZsinit();
    void StepZfile();
    void StepZdata();
    void ReceiveData();
    void StepZeof();
    void StepZfin();
    void SetFileTimes();
    // The data file could not be written: why is kept and logged; '@'.
    int FileFailed();

    CZmodemTransfer& m_t;
    ZmodemState& m_zs;
    int m_state = kWaitZrqinit;
    BYTE m_header[4] = {};
    BYTE m_buffer[kSubPacketLength + 1] = {};
    long m_filePosition = -1;  // where the data file stands after the last write, -1 unknown
};
