#pragma once
// The CAPI application layer: one registered application, one outgoing data call at a
// time, the eight-slot ConnectionTable, the answers CAPI 2.0 requires to every indication
// and confirmation, and a trace of every message that crosses the driver interface.
//
// Nothing happens until Handle_CAPI_Msg is called: the owner polls. Every operation takes
// the layer's one lock, so two threads may poll; the lock is re-entrant and also guards
// whatever the owner does in the ICapiEvents callbacks.
//
// Free of the protocol engine: the transfer tools compile these sources in as they stand.
#include <array>
#include <cstdint>
#include <capi20.h>
#include <functional>
#include <string>

#include "CapiEvents.h"
#include "ConnectionTable.h"
#include "core/Sync.h"
#include "core/WinTypes.h"

// Registration values of the one application.
inline constexpr DWORD kCapiMessageBufferSize = 3072;
inline constexpr DWORD kCapiLogicalConnections = 2;
inline constexpr DWORD kCapiB3DataBlocks = 7;
inline constexpr DWORD kCapiB3BlockSize = 2048;

// Trace callback kinds.
inline constexpr int CAPI_TRACE_MESSAGE = 1;
inline constexpr int CAPI_TRACE_TEXT = 2;

// The answer of SendData_h and Connect_h when they refuse a connection id.
inline constexpr DWORD CAPI_CONNECTION_REFUSED = 0xFFFF;

// What the trace writes. The protocol library traces every message's header line and
// every error; the transfer tools set these from their trace level.
struct CapiTraceSwitches {
    // Every message that crosses the driver, and the put and get errors.
    bool messages = true;
    // Under each message header, libcapi20's dump of its parameters.
    bool parameterDump = false;
    // "Get/Put CAPI message : name.sub" before each message is handled or put.
    bool nameLines = false;
    // The texts of a confirmation whose Info reports an error.
    bool confirmationErrors = true;
};

// The four numbers of CAPI_GET_VERSION.
struct CapiVersion {
    DWORD capiMajor = 0;
    DWORD capiMinor = 0;
    DWORD manufacturerMajor = 0;
    DWORD manufacturerMinor = 0;
};

class CCapiApplication {
public:
    // text, kind, and for CAPI_TRACE_MESSAGE the message (else null).
    using TraceCallback = std::function<void(const char* text, int kind, const BYTE* message)>;

    explicit CCapiApplication(ICapiEvents* events = nullptr);
    ~CCapiApplication();
    CCapiApplication(const CCapiApplication&) = delete;
    CCapiApplication& operator=(const CCapiApplication&) = delete;

    void SetEvents(ICapiEvents* events);

    // The number of controllers, or 0 when no application could be registered.
    int RegisterCAPI();
    DWORD ReleaseCAPI();
    bool IsRegistered() const { return m_applId != 0; }
    DWORD ApplId() const { return m_applId; }
    bool IsCapiInstalled();
    int CountControllers();
    // Fills 64 bytes.
    DWORD GetCapiProfile(DWORD controller, BYTE* profile);
    // The second word of the controller's profile; 0 when it cannot be read.
    int BChannels(int controller);
    // CAPI_GET_VERSION; false (and all zeros) when the driver does not answer.
    bool GetCapiVersion(CapiVersion& version);

    // The traced way across the driver interface; every message this layer sends or
    // receives passes here.
    DWORD PutCapiMessage(BYTE* message);
    DWORD GetCapiMessage(BYTE** message);
    // Encodes a message built with libcapi20's builders and puts it.
    DWORD PutCapiCmsgTraced(_cmsg& message);

    DWORD ListenAll(DWORD cipMask);
    // Places one outgoing call; slotOut receives its ConnectionTable slot or -1.
    DWORD Connect(int& slotOut, const char* calledNumber, const char* callingNumber, DWORD cipMask,
                  WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration);
    DWORD DisconnectSlot(int slot);
    DWORD RespondToCall(int slot, WORD reject, WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration);
    // The data must stay untouched until its DATA_B3_CONF has come.
    DWORD SendDataB3(int slot, const BYTE* data, WORD length, WORD dataHandle);

    // The session's own forms of the calls above, on the two session connection ids.
    // Places a call to calledNumber from the free session id sessionIndex; on success the
    // id holds the call's slot. CAPI_CONNECTION_REFUSED when the id is taken.
    DWORD Connect_h(int sessionIndex, const char* calledNumber, const char* callingNumber, DWORD cipMask,
                    WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration);
    // A block on a B3-connected slot; CAPI_CONNECTION_REFUSED for id -1 or a slot that is
    // not connected.
    DWORD SendData_h(int slot, const BYTE* data, int length, WORD dataHandle);
    // Clears every call of the session ids and pumps until both ids are free; once waitMs
    // have passed, at most extraPumps more pumps are made.
    void DisconnectAll(std::int64_t waitMs, int extraPumps);

    // Takes at most one message from the driver and handles it; true when one was taken.
    bool Handle_CAPI_Msg();
    // Waits at most timeoutMs of real time for a message, without holding the lock; after a
    // driver error the whole time is waited, so a poller that calls this never spins.
    void WaitForMessage(DWORD timeoutMs);

    // A CONNECT_IND's call takes a free session id (its index is the result) and stays
    // alerting; with both ids in use it is rejected (the result of the answer's put).
    int OnIncomingCall(int slot, const CapiStruct& caller);

    void ClearConnectionTable();
    int GetConnectionState(int slot);
    // State 0 also frees the session slot that holds the connection.
    void SetConnectionState(int slot, int state);
    // For inspection under Lock().
    const ConnectionTable& Table() const { return m_table; }

    // The two connections of the session: ConnectionTable slots, or -1.
    static constexpr int kSessionSlots = 2;
    int SessionSlot(int index);
    void SetSessionSlot(int index, int slot);
    // The index that holds the slot, or -1.
    int FindSessionSlot(int slot);
    // Puts the slot in the first free index and gives the index; -1 when both are in use.
    int StoreSessionSlot(int slot);
    void ClearSessionSlot(int index);

    // A null callback silences the trace.
    void SetTraceCallback(TraceCallback callback);
    // False while the trace is silenced: its texts need not be made.
    bool HasTrace();
    void SetTraceSwitches(const CapiTraceSwitches& switches);
    CapiTraceSwitches TraceSwitches();
    void TracePrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void CapiTraceMessage(const BYTE* message);

    CCriticalSection& Lock() { return m_lock; }

private:
    void Handle_Confirmation();
    void Handle_Indication();
    void Trace(const std::string& text);
    WORD NextMessageNumber();
    // Answers of libcapi20's builders to the current indication.
    DWORD Respond(void (*fill)(_cmsg*, _cword, _cword, _cdword));
    DWORD RespondDataB3(WORD dataHandle);
    DWORD RespondToCallOnPlci(DWORD plci, WORD reject, WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration);
    DWORD PutDisconnectReq(DWORD plci);
    CapiStruct CopyStruct(const BYTE* field) const;

    CCriticalSection m_lock;
    ICapiEvents* m_events;
    ICapiEvents m_noEvents;
    DWORD m_applId = 0;
    int m_controllers = 0;
    ConnectionTable m_table;
    std::array<int, kSessionSlots> m_sessionSlots = {-1, -1};
    WORD m_messageNumber = 0;
    TraceCallback m_trace;
    CapiTraceSwitches m_switches;

    // The message being handled, decoded, and the bounded copy of it that the decoded
    // struct fields point into.
    _cmsg m_in{};
    std::vector<BYTE> m_inBytes;
    std::size_t m_inLength = 0;
    _cmsg m_out{};
    std::vector<BYTE> m_outBytes;
};
