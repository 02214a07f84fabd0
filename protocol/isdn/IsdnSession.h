#pragma once
// One ISDN data call from the PC to the telephone system's administration service: the
// CAPI registration, the call, the control-frame handshake that asks for service 0x14,
// the wait for one expected event with its time-outs and retries, and the session's two
// text files. After the handshake the ISDN link carries its link frames inside DATA_PC
// and DATA_MPB frames, through the send ring, SendData_h and the block receiver.
//
// Threads: the owner opens, writes and closes on one thread; the link's receive thread
// may poll the CAPI layer meanwhile. Everything shared goes under Capi().Lock() or is
// atomic. The owner stops the receive thread before it closes the session.
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "CapiApplication.h"
#include "CapiProtocolFile.h"
#include "IsdnBlockReceiver.h"
#include "ReceivedBytesReader.h"
#include "ZeroedRing.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "core/WinTypes.h"
#include "link/FrameSecrets.h"

enum IsdnWaitState {
    ISDN_WAIT_LISTEN_CONF = 0,
    ISDN_WAIT_CONNECTION = 1,
    ISDN_WAIT_NEGO_START = 2,
    ISDN_WAIT_CAPI_CONF_SERVICE_REQ = 3,
    ISDN_WAIT_CAPI_CONF_VERSION_REQ = 4,
    ISDN_WAIT_CAPI_CONF_START_REQ = 5,
    ISDN_WAIT_SERVICE_ACK = 6,
    ISDN_WAIT_VERSION_INF = 7,
    ISDN_WAIT_START_ACK = 8,
    ISDN_WAIT_DATA_PC = 9,
    ISDN_WAIT_DATA_MPB = 10,
    ISDN_WAIT_SERVICE_END = 11,
};

// Results of WaitIsdnState.
inline constexpr int ISDN_WAIT_OK = 0;
inline constexpr int ISDN_WAIT_GOT_SERVICE_ACK = -12;
inline constexpr int ISDN_WAIT_GOT_SERVICE_NACK = -13;
inline constexpr int ISDN_WAIT_RETRIES_EXHAUSTED = -14;
inline constexpr int ISDN_WAIT_LINE_LOST = -15;
inline constexpr int ISDN_WAIT_NO_DATA_MPB = -16;

// Results of OpenIsdnSession.
inline constexpr int ISDN_OPEN_OK = 0;
inline constexpr int ISDN_OPEN_SERVICE_REFUSED = -1;
inline constexpr int ISDN_OPEN_NO_CAPI = -2;
inline constexpr int ISDN_OPEN_NO_PROTOCOL_FILE = -3;
inline constexpr int ISDN_OPEN_NO_LOG_FILE = -4;
inline constexpr int ISDN_OPEN_NO_LISTEN = -5;
inline constexpr int ISDN_OPEN_NO_CHANNEL = -6;
inline constexpr int ISDN_OPEN_NO_CALL = -7;
inline constexpr int ISDN_OPEN_NO_ANSWER = -8;
inline constexpr int ISDN_OPEN_CALL_LOST = -9;
inline constexpr int ISDN_OPEN_LINE_LOST = -10;

// SendData_h's refusal.
inline constexpr DWORD ISDN_SEND_REFUSED = CAPI_CONNECTION_REFUSED;

class CIsdnSession : private ICapiEvents {
public:
    static constexpr const char* kProtocolFileName = "C:\\VaroM_CALDRA.prt";
    static constexpr const char* kLogFileName = "C:\\VAROM_CALDRA.LOG";
    static constexpr int kSendRingSize = 256;
    static constexpr int kSendBufferSize = 2049;
    // The received blocks of 2048 bytes or more are not taken.
    static constexpr int kMaxBlock = 2048;

    CIsdnSession();
    ~CIsdnSession() override;
    CIsdnSession(const CIsdnSession&) = delete;
    CIsdnSession& operator=(const CIsdnSession&) = delete;

    // 0 when the session is up in data mode, else one of the ISDN_OPEN_ codes; a failed
    // opening leaves the session closed.
    int OpenIsdnSession(const char* number);
    // Clears the call, writes the end-time block, closes both files and releases the CAPI
    // application. Closing a closed session does nothing.
    int CloseIsdnSession();
    bool IsOpen() const { return m_open; }

    // Waits for the state's event (table in IsdnSession.cpp). A lost line returns
    // ISDN_WAIT_LINE_LOST and leaves closing the session to its owner.
    int WaitIsdnState(int state);

    DWORD Connect_h(int sessionSlot, const char* callingNumber, DWORD cipMask, WORD b1, WORD b2, WORD b3,
                    const BYTE* b3Configuration);
    DWORD SendData_h(int connection, const BYTE* data, int length);

    // Each false only when its file cannot be opened at all. A file refused (a link, not a
    // regular file, or one that cannot be made the user's alone) stays closed and empty,
    // which is said, and the session goes on without it.
    bool OpenProtocolFile();
    // Also resets the session state.
    bool OpenLogFile();

    // What the ISDN link's block transfer works with.
    CCapiApplication& Capi() { return m_capi; }
    int CurrentConnection() const { return m_currentConnection; }
    bool IsDataMode() const { return m_dataMode; }
    bool IsLineLost() const { return m_lineLost; }
    bool IsVerboseTrace() const { return m_verbose; }
    // The frame being built or last sent; the ring keeps it for a resend.
    BYTE* CurrentSendBuffer() { return m_sendRing[std::size_t(m_sendIndex)].data(); }
    int SendRingIndex() const { return m_sendIndex; }
    void AdvanceSendRing() { m_sendIndex = (m_sendIndex + 1) % kSendRingSize; }
    int LastFrameLength() const { return m_lastFrameLength; }
    void SetLastFrameLength(int length) { m_lastFrameLength = length; }
    WORD BlockCounter() const { return m_blockCounter; }
    // Ends a wait for the state, as the DATA_MPB frame queued by the block receiver does.
    void SignalEvent(int state);

    // Takes the blocks that are not handshake answers or PACKET_FAIL (DATA_MPB frames and
    // pieces of split frames); none set: they are dropped. The receiver outlives the
    // session's use of it or is unset first.
    void SetBlockReceiver(IIsdnBlockReceiver* receiver);
    // Sorts one received block (at most available bytes are read).
    void OnIsdnBlock(const BYTE* data, std::size_t available, int length);

    void TracePrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line of the LOG file: a 14-character label and ": " (given whole), then the bytes.
    void LogBlock(const char* label, RecordedSpan bytes);

    // What the files may show of a frame sent: the link frame inside with its secrets as
    // "**" (link/FrameSecrets.h).
    static RecordedBytes SentFrame(const BYTE* bytes, int length);
    // The bytes of a block as the LOG and protocol files show them: in data mode every
    // byte in hex; before it letters and digits as characters, marked where the kind changes.
    static std::string FormatBlockBytes(RecordedSpan bytes, bool dataMode);
    // "02 minute(s) 05 second(s)\n" and the like; empty under one second.
    static std::string FormatSessionDuration(long long seconds);
    // The local time as the files show it, ending in a line end.
    static std::string LocalTimeText(long long unixSeconds);

private:
    // ICapiEvents
    void OnListenConf() override;
    void OnDataB3Conf(WORD dataHandle, WORD info) override;
    void OnConnectionUp() override;
    void OnLineLost() override;
    void OnDataBlock(const BYTE* data, std::size_t available, WORD length) override;
    bool IsVerbose() const override { return m_verbose; }

    int OpenSteps(const char* number);
    DWORD SendHandshakeFrame(const CByteArray& frame);
    void ResetState();
    bool EventCame(int state) const;
    void ClearEvent(int state);
    void WriteStartBlock();
    void WriteEndBlock();
    void ClearCall();
    void Trace(const std::string& text);

    CCapiApplication m_capi;
    CCapiProtocolFile m_protocolFile;
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, FileCloser> m_logFile;

    bool m_open = false;
    std::string m_calledNumber;
    int m_currentConnection = -1;
    ZeroedRing<std::array<BYTE, kSendBufferSize>> m_sendRing;
    int m_sendIndex = 0;
    int m_lastFrameLength = 0;
    WORD m_blockCounter = 0;
    DWORD m_cipMask = 4;
    std::array<std::atomic<bool>, ISDN_WAIT_SERVICE_END + 1> m_events{};
    std::atomic<bool> m_serviceNack{false};
    std::atomic<bool> m_packetFail{false};
    std::atomic<bool> m_lineLost{false};
    std::atomic<bool> m_dataMode{false};
    std::atomic<bool> m_verbose{true};
    bool m_startWritten = false;
    long long m_startMs = 0;
    IIsdnBlockReceiver* m_blockReceiver = nullptr;
    // What the files may show of every byte received, under Capi().Lock(): each block is
    // read once, as it comes, before anything else is done with it.
    CReceivedBytesReader m_received;
};
