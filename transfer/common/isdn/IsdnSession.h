#pragma once
// The frame both tools' ISDN sessions stand on: the CAPI checks and registration, the two
// trace files, the refusal of incoming calls, the call, the negotiation exchanges, the
// packet loop of a sending data phase and the end block. Each tool runs its own
// program-status loop on top of it (Mertok's database session, Pellan's upgrade).
//
// Runs on the session thread only; CAPI messages are fetched only inside the waits.
#include <ctime>
#include <functional>
#include <span>

#include "IsdnPacketTransfer.h"
#include "common/session/SessionContext.h"

// Session results the frame itself gives; each tool adds its own.
inline constexpr int ISDN_RESULT_OK = 0;
inline constexpr int ISDN_RESULT_REFUSED = 1;
inline constexpr int ISDN_RESULT_CAPI_NOT_INSTALLED = 4;
inline constexpr int ISDN_RESULT_CAPI_VERSION = 5;
inline constexpr int ISDN_RESULT_CAPI_REGISTRATION = 6;
inline constexpr int ISDN_RESULT_PROTOCOL_FILE = 7;
inline constexpr int ISDN_RESULT_FILE_OPEN = 8;
inline constexpr int ISDN_RESULT_OUTPUT_FILE = 10;
inline constexpr int ISDN_RESULT_LISTEN = 11;
inline constexpr int ISDN_RESULT_NO_CHANNEL = 12;
inline constexpr int ISDN_RESULT_NO_NEGOTIATION_ANSWER = 14;
inline constexpr int ISDN_RESULT_SERVICE_NACK = 15;
inline constexpr int ISDN_RESULT_PASSWORD_NACK = 16;
inline constexpr int ISDN_RESULT_NO_CHECKSUM_ANSWER = 17;
inline constexpr int ISDN_RESULT_CHECKSUM_MISMATCH = 18;
inline constexpr int ISDN_RESULT_NO_RESTART_ACK = 19;
inline constexpr int ISDN_RESULT_NO_CONFIRMATION = 22;
inline constexpr int ISDN_RESULT_CALL_TIMEOUT = 23;
inline constexpr int ISDN_RESULT_NO_ANSWER = 24;
inline constexpr int ISDN_RESULT_INVALID_STATUS = 25;
inline constexpr int ISDN_RESULT_CALL_DROPPED = 27;
inline constexpr int ISDN_RESULT_DROPPED_NEGOTIATING = 28;
inline constexpr int ISDN_RESULT_DROPPED_CHECKSUM = 29;
inline constexpr int ISDN_RESULT_DROPPED_RESTART = 30;
inline constexpr int ISDN_RESULT_DROPPED_DATA = 31;

// A text for the protocol file (null: none; a "%s" takes the system's name) and the
// phase result that goes with it.
struct IsdnOutcome {
    const char* text;
    int code;
};

// One control frame sent and answered: the wait for its CAPI confirmation and the wait
// for its answer (answerState -1: none), with what each way of failing writes and gives.
struct IsdnExchange {
    int confState;
    int answerState;
    IsdnOutcome confTimeout;
    IsdnOutcome confDrop;
    IsdnOutcome noAnswer;
    IsdnOutcome answerDrop;
    IsdnOutcome nack;  // in the states that tell ACK from NACK
};

// The wait states of the exchanges both tools make, in each tool's numbering.
struct IsdnNegotiationStates {
    int passwordConf, password, serviceConf, service, versionConf, version, startConf, start;
};

// One line of a tool's program-status table: the status and the phase that runs in it.
// A phase gives 0 and sets the next status, or gives the session's result.
template <class Session>
struct IsdnProgramPhase {
    int status;
    int (Session::*run)();
};

// The protocol file's base name (without ".prt" or ".001"): "<start folder>\Trace\RemoteHHMMSS",
// or "c:\RemoteHHMMSS" when the start folder is not known, mapped to a Linux path.
CString IsdnTraceBaseName(int startFolderKnown, const CString& startFolder, const std::tm& localTime);
// The time of the end block: " 1 hour(s) 02 minute(s) 05 second(s)\n" and shorter forms.
CString IsdnTransferTimeText(long long seconds);

class CIsdnSession {
public:
    virtual ~CIsdnSession();
    CIsdnSession(const CIsdnSession&) = delete;
    CIsdnSession& operator=(const CIsdnSession&) = delete;

    // The whole session: the CAPI checks, the registration, the program and the end steps
    // that always run (every call cleared, the files closed, CAPI released). Its result code.
    int RunIsdnSession();

protected:
    struct Setup {
        ControlFrame::Tool tool;
        BYTE service;
        const char* systemName;  // for the texts "from %s"
        const char* startText;   // the session's first log line
        const IsdnNegotiationStates& states;
        const char* const* statusNames;
        int statusCount;
    };
    CIsdnSession(CSessionContext& context, const Setup& setup);

    // The tool's program-status loop.
    virtual int RunProgram() = 0;
    // Runs before CAPI is touched: 0 goes on, anything else is the session's result.
    virtual int CheckBeforeCapi() { return ISDN_RESULT_OK; }
    // Closes the tool's own files at the end.
    virtual void CloseSessionFiles() {}

    // The program-status loop over the tool's table, from status 0 until the status end
    // (result 0) or a phase's result; each new status is written to the protocol file.
    template <class Session>
    int RunPhases(std::span<const IsdnProgramPhase<Session>> phases, int end);

    void WriteStatusLine(int status);
    // The part of Beginning both tools share up to the trace files: the reset, the working
    // name; 0, 7 or 10.
    int BeginSession(const CString& workingName);
    int IsdnTraceFiles();
    // LISTEN with CIP mask 0 on every controller: 0, or 11.
    int RefuseIncomingCalls();
    // The call on a free connection: 0, 12, 23 or 27.
    int ConnectLine();
    // The phase Connecting of both tools: the call, then status 2 (negotiating).
    int Connecting();
    // NEGO_START, the password, the service and the version; checkVersion runs on the
    // system's version text and gives 0 or the refusal's result. 0 or the phase result.
    int NegotiateService(const std::function<int(const CString& version)>& checkVersion);
    // START_REQ with the service; statusName is the tool's own.
    int StartService(const char* statusName);
    // Sends the frame and waits as the exchange says; 0, or the failure's result.
    int RunExchange(const CByteArray& frame, const IsdnExchange& exchange);

    // Takes the start time and writes it under the given heading.
    void TakeStartTime(const char* heading);
    // The current time and, when a start time was taken, the time since.
    void WriteEndBlock(const char* totalHeading);
    // Sends the transfer's packets from the file, each until acknowledged: 0, or the
    // packet step's result. blockSize 0 sends the whole file.
    int SendPackets(std::FILE* file, DWORD blockSize);
    // One step of a packet loop on the progress counter of the session log.
    void CountProgressStep();
    // A refusal the operator has to read (OK only).
    void ShowRefusal(const char* text);

    CSessionContext& m_context;
    int m_status = 0;
    CIsdnLink m_link;
    CIsdnPacketTransfer m_packets;
    const char* m_systemName;
    CString m_workingName;
    CString m_systemVersion;

private:
    const char* m_startText;
    const IsdnNegotiationStates& m_states;
    const char* const* m_statusNames;
    int m_statusCount;
    std::int64_t m_startMs = 0;
    bool m_startTaken = false;
};

template <class Session>
int CIsdnSession::RunPhases(std::span<const IsdnProgramPhase<Session>> phases, int end) {
    Session& session = static_cast<Session&>(*this);
    m_status = 0;
    WriteStatusLine(m_status);
    for (;;) {
        if (m_status == end) return ISDN_RESULT_OK;
        const IsdnProgramPhase<Session>* phase = nullptr;
        for (const IsdnProgramPhase<Session>& p : phases)
            if (p.status == m_status) phase = &p;
        if (!phase) {
            m_link.TracePrintf(" Invalid Program Status\n");
            m_link.TracePrintf(" Program aborted\n");
            return ISDN_RESULT_INVALID_STATUS;
        }
        if (const int result = (session.*phase->run)()) return result;
        if (m_status != end) WriteStatusLine(m_status);
    }
}
