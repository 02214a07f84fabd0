/*
 * Runs CAPI 2.0 calls from a polled message pump: Handle_CAPI_Msg takes one message, decodes it
 * into m_in and passes it to Handle_Confirmation or Handle_Indication, which move the call's table
 * slot from state to state and put the answers. Outgoing messages are built in m_out, encoded into
 * m_outBytes by PutCapiCmsgTraced and given to the driver by PutCapiMessage; both buffers are
 * shared, so a message must be put before the next one is built. A call is found first by its
 * slot, later by the PLCI and NCCI the driver assigns. Up to two slots are also held as session
 * ids, which SetConnectionState frees when a call ends. RegisterCAPI has to succeed before calls
 * can be placed or messages polled.
 */
#include "CapiApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "capi/CapiDriver.h"
#include "core/CString.h"

namespace {
// Room behind a put message for the DATA_B3_REQ data that libcapi20 copies there.
constexpr std::size_t kPutBufferSize = kCapiMessageBufferSize + 256;
// The longest block SendDataB3 takes: 3072 - 64 = 3008 bytes. The put buffer has 3072 + 256 = 3328
// bytes, so a full block leaves 320 for the message in front of it.
constexpr std::size_t kDataB3ReqRoom = kCapiMessageBufferSize - 64;

// The struct of length 0 that every field holding nothing points to.
BYTE g_emptyStruct[1] = {0};

// The result points into s itself, so s must stay alive and unchanged until the message has been
// encoded. Connect therefore builds its numbers in the slot and not in locals.
BYTE* StructOrEmpty(CapiStruct& s) { return s.empty() ? g_emptyStruct : s.data(); }

// A steady clock keeps the trace times rising even when the system time is changed.
const auto g_processStart = std::chrono::steady_clock::now();

long ProcessClockMs() {
    using namespace std::chrono;
    return long(duration_cast<milliseconds>(steady_clock::now() - g_processStart).count());
}

// CAPI words are little-endian: the bytes 34 12 give 0x1234. Joining single bytes also works at
// odd addresses, where reading a WORD directly might not.
WORD MessageWord(const BYTE* m, int at) { return WORD(m[at] | (m[at + 1] << 8)); }

// DisconnectAll's wait for the driver when nothing is queued.
constexpr DWORD kDisconnectPollMs = 5;

// libcapi20's printout of a message without its own first line, which repeats the header.
std::string ParameterDump(const BYTE* message) {
    // Decoded apart from m_in, because answers are traced while Handle_Indication still needs the
    // indication: the DISCONNECT_B3 case reads Reason_B3 after its response has been put.
    _cmsg decoded;
    // Has to outlive decoded, whose struct fields point into it. Keeping one per thread lets its
    // storage be reused from dump to dump.
    thread_local std::vector<BYTE> buffer;
    std::size_t copied = 0;
    if (!DecodeCapiMessage(message, decoded, buffer, copied)) return {};
    const char* printed = capi_cmsg2str(&decoded);
    if (!printed) return {};
    const char* body = std::strchr(printed, '\n');
    return body ? std::string(body + 1) : std::string();
}

// The digits of a calling party number: after the type byte, and the presentation byte
// when the type byte's extension bit leaves room for one.
std::string CallingNumberDigits(const CapiStruct& number) {
    // Byte 0 is the length and byte 1 the type, so a shorter struct has no digits.
    if (number.size() < 2) return {};
    // 03 80 31 32 has the extension bit set and starts at 2; 04 00 80 31 32 has it clear and
    // starts at 3. Both give "12".
    std::size_t at = (number[1] & 0x80) ? 2 : 3;
    std::string digits;
    for (; at < number.size(); ++at)
        if (number[at] >= 0x20 && number[at] < 0x7F) digits += char(number[at]);
    return digits;
}
}  // namespace

// A null sink is replaced by m_noEvents, so the handlers can call m_events without testing it.
// SetEvents keeps the same rule.
CCapiApplication::CCapiApplication(ICapiEvents* events)
    : m_events(events ? events : &m_noEvents),
      m_outBytes(kPutBufferSize, 0) {}

CCapiApplication::~CCapiApplication() {
    CSingleLock lock(m_lock);
    if (m_applId) CAPI_RELEASE(m_applId);
}

// The sink is not owned and must outlive its use here. Taking the lock keeps another thread's pump
// from seeing the sink change in the middle of a message.
void CCapiApplication::SetEvents(ICapiEvents* events) {
    CSingleLock lock(m_lock);
    m_events = events ? events : &m_noEvents;
}

// A repeated call registers nothing new and returns the count found the first time. The
// controllers are counted before registering, so a machine without one leaves no registration
// behind to be released.
int CCapiApplication::RegisterCAPI() {
    CSingleLock lock(m_lock);
    if (m_applId) return m_controllers;
    if (!IsCapiInstalled()) {
        TracePrintf("\nError: ISDN-driver not installed\n");
        return 0;
    }
    const int controllers = CountControllers();
    if (controllers == 0) {
        TracePrintf("\nError: No ISDN-controller installed\n");
        return 0;
    }
    DWORD applId = 0;
    const DWORD result = CAPI_REGISTER(kCapiMessageBufferSize, kCapiLogicalConnections, kCapiB3DataBlocks,
                                       kCapiB3BlockSize, &applId);
    // Success is judged by the id, preset to 0, and not by the result code, which serves the trace
    // alone.
    if (applId == 0) {
        TracePrintf("\nError: registering the application in function RegisterCAPI, ");
        TracePrintf("code: %04X\n", unsigned(result));
        return 0;
    }
    m_applId = applId;
    m_controllers = controllers;
    return controllers;
}

// The id is forgotten even when the driver reports an error, so a later RegisterCAPI starts
// afresh. The connection table and the session ids keep their contents.
DWORD CCapiApplication::ReleaseCAPI() {
    CSingleLock lock(m_lock);
    if (!m_applId) return CAPI_NO_ERROR;
    const DWORD result = CAPI_RELEASE(m_applId);
    if (result != CAPI_NO_ERROR) {
        TracePrintf("Error: deregistering the application in function ReleaseCAPI, ");
        TracePrintf("code: 0x%04X\n", unsigned(result));
    }
    m_applId = 0;
    m_controllers = 0;
    return result;
}

bool CCapiApplication::IsCapiInstalled() { return CAPI_INSTALLED() == CAPI_NO_ERROR; }

int CCapiApplication::CountControllers() {
    BYTE profile[64];
    // Asked for controller 0, CAPI gives the number of installed controllers in the first word of
    // the profile.
    if (GetCapiProfile(0, profile) != CAPI_NO_ERROR) return 0;
    return profile[0] | profile[1] << 8;
}

DWORD CCapiApplication::GetCapiProfile(DWORD controller, BYTE* profile) {
    CSingleLock lock(m_lock);
    const DWORD result = CAPI_GET_PROFILE(profile, controller);
    if (result != CAPI_NO_ERROR) TracePrintf("CAPI_GET_PROFILE error \n");
    return result;
}

bool CCapiApplication::GetCapiVersion(CapiVersion& version) {
    CSingleLock lock(m_lock);
    version = {};
    return CAPI_GET_VERSION(&version.capiMajor, &version.capiMinor, &version.manufacturerMajor,
                            &version.manufacturerMinor) == CAPI_NO_ERROR;
}

// An unreadable profile counts as 0 channels, which makes Connect pass over that controller.
int CCapiApplication::BChannels(int controller) {
    BYTE profile[64];
    if (GetCapiProfile(DWORD(controller), profile) != CAPI_NO_ERROR) return 0;
    return profile[2] | profile[3] << 8;
}

// Tracing follows the put, so a refused message leaves an error line and no header. The lock spans
// both steps, which keeps the trace in the order in which the driver got the messages.
DWORD CCapiApplication::PutCapiMessage(BYTE* message) {
    CSingleLock lock(m_lock);
    const DWORD result = CAPI_PUT_MESSAGE(m_applId, message);
    if (!m_switches.messages) return result;
    if (result != CAPI_NO_ERROR)
        TracePrintf("CAPI_PUT_MESSAGE error 0x%04x\n", unsigned(result));
    else
        CapiTraceMessage(message);
    return result;
}

// An empty queue is the normal answer to a poll and is not traced. The message belongs to the CAPI
// library and is valid only until the next CAPI_GET_MESSAGE, so Handle_CAPI_Msg decodes it under
// the same lock.
DWORD CCapiApplication::GetCapiMessage(BYTE** message) {
    CSingleLock lock(m_lock);
    void* received = nullptr;
    const DWORD result = CAPI_GET_MESSAGE(m_applId, &received);
    *message = static_cast<BYTE*>(received);
    if (!m_switches.messages) return result;
    if (result == CAPI_NO_ERROR && received)
        CapiTraceMessage(*message);
    else if (result != CAPI_RECEIVE_QUEUE_EMPTY)
        TracePrintf("CAPI_GET_MESSAGE error 0x%04x\n", unsigned(result));
    return result;
}

DWORD CCapiApplication::PutCapiCmsgTraced(_cmsg& message) {
    CSingleLock lock(m_lock);
    if (m_switches.nameLines)
        TracePrintf("\nPut CAPI message : %s.%s\n", Decode_Command(message.Command), Decode_Sub(message.Subcommand));
    // One call: a byte loop over the whole buffer cost more than the rest of a put.
    std::memset(m_outBytes.data(), 0, m_outBytes.size());
    // The encoder is given no buffer size, so the message must already be known to fit m_outBytes;
    // for data blocks SendDataB3 sees to that.
    capi_cmsg2message(&message, m_outBytes.data());
    return PutCapiMessage(m_outBytes.data());
}

// Runs through 0x100 to 0x7FFF: the start value 0 gives 0x100, then 0x101 follows, and after
// 0x7FFF comes 0x100 again. A number below 0x100 could be taken for a slot when a CONNECT_CONF is
// matched. The caller holds the lock.
WORD CCapiApplication::NextMessageNumber() {
    // CONNECT_REQ numbers its slot; every other request numbers from above the slots.
    m_messageNumber = WORD(m_messageNumber < 0x100 || m_messageNumber >= 0x7FFF ? 0x100 : m_messageNumber + 1);
    return m_messageNumber;
}

// A controller that fails does not stop the others; the first error is what the caller gets. The
// result covers the puts alone: whether a controller accepted shows later in its LISTEN_CONF.
DWORD CCapiApplication::ListenAll(DWORD cipMask) {
    CSingleLock lock(m_lock);
    DWORD first = CAPI_NO_ERROR;
    for (int controller = 1; controller <= m_controllers; ++controller) {
        capi_fill_LISTEN_REQ(&m_out, WORD(m_applId), NextMessageNumber(), DWORD(controller), 8, cipMask, 0,
                             nullptr, nullptr);
        const DWORD result = PutCapiCmsgTraced(m_out);
        if (first == CAPI_NO_ERROR) first = result;
    }
    return first;
}

DWORD CCapiApplication::Connect(int& slotOut, const char* calledNumber, const char* callingNumber,
                                DWORD cipMask, WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration) {
    CSingleLock lock(m_lock);
    // Takes the first controller with fewer calls in the table than B channels: with two calls on
    // a two-channel controller 1, the call goes to controller 2. When none has room, controller 1
    // is still tried and the driver decides.
    int controller = 1;
    for (int c = 1; c <= m_controllers; ++c) {
        if (m_table.CountOnController(c) < BChannels(c)) {
            controller = c;
            break;
        }
    }
    // The slot doubles as the message number of CONNECT_REQ. The PLCI is not known until
    // CONNECT_CONF arrives, and the number it repeats is what leads Handle_Confirmation back to
    // this slot.
    const int slot = m_table.Allocate();
    slotOut = slot;
    if (slot < 0) {
        TracePrintf("Error: no available connection identifiers\n");
        return CAPI_MESSAGE_OS_RESOURCE_ERROR;
    }
    ConnectionSlot& s = m_table.Slot(slot);
    s.calledPartyNumber = BuildCalledPartyNumber(calledNumber);
    s.callingPartyNumber = BuildCallingPartyNumber(callingNumber);
    s.calledPartySubaddress = BuildCalledPartySubaddress(nullptr);
    capi_fill_CONNECT_REQ(&m_out, WORD(m_applId), WORD(slot), DWORD(controller), CipValueFromMask(cipMask),
                          StructOrEmpty(s.calledPartyNumber), StructOrEmpty(s.callingPartyNumber),
                          StructOrEmpty(s.calledPartySubaddress), g_emptyStruct, b1, b2, b3, g_emptyStruct,
                          g_emptyStruct, b3Configuration ? const_cast<BYTE*>(b3Configuration) : g_emptyStruct,
                          g_emptyStruct, g_emptyStruct, g_emptyStruct, g_emptyStruct, g_emptyStruct,
                          g_emptyStruct, g_emptyStruct, g_emptyStruct, g_emptyStruct);
    const DWORD result = PutCapiCmsgTraced(m_out);
    if (result != CAPI_NO_ERROR) {
        // The slot had not been given a state here, so it is freed directly and no
        // OnConnectionState is sent. The -1 lets Connect_h leave its session id free.
        m_table.Free(slot);
        slotOut = -1;
        TracePrintf("Connect: error in CAPI_PUT_MESSAGE\n");
    }
    return result;
}

DWORD CCapiApplication::PutDisconnectReq(DWORD plci) {
    capi_fill_DISCONNECT_REQ(&m_out, WORD(m_applId), NextMessageNumber(), plci, nullptr, nullptr, nullptr,
                             nullptr);
    return PutCapiCmsgTraced(m_out);
}

// Clears a call from the top layer down. With B3 up or coming up, the B3 connection goes first and
// DISCONNECT_B3_IND continues with the D channel; in the other live states DISCONNECT_REQ is put
// at once. A second call during CONNECTION_B3_DISCONNECT_PENDING thus stops waiting for B3. Where
// clearing is under way or done, nothing is put.
DWORD CCapiApplication::DisconnectSlot(int slot) {
    CSingleLock lock(m_lock);
    switch (m_table.State(slot)) {
    case CONNECTION_B3_CONNECT_PENDING:
    case CONNECTION_B3_CONNECTED:
        // The flag was cleared when B3 became active. Set again, it tells the DISCONNECT_B3_IND
        // handler that this side is hanging up and must go on to DISCONNECT_REQ.
        m_table.SetInitiator(slot, true);
        capi_fill_DISCONNECT_B3_REQ(&m_out, WORD(m_applId), NextMessageNumber(), m_table.Ncci(slot), nullptr);
        return PutCapiCmsgTraced(m_out);
    case CONNECTION_D_CONNECT_PENDING:
    case CONNECTION_D_CONNECTED:
    case CONNECTION_B3_DISCONNECT_PENDING:
        m_table.SetInitiator(slot, true);
        return PutDisconnectReq(m_table.Plci(slot));
    default:
        return CAPI_NO_ERROR;
    }
}

// A response must repeat the message number of its indication, taken here from m_in. It therefore
// works only while the CONNECT_IND in question is the message being handled.
DWORD CCapiApplication::RespondToCallOnPlci(DWORD plci, WORD reject, WORD b1, WORD b2, WORD b3,
                                            const BYTE* b3Configuration) {
    capi_fill_CONNECT_RESP(&m_out, WORD(m_applId), m_in.Messagenumber, plci, reject, b1, b2, b3, nullptr,
                           nullptr, const_cast<BYTE*>(b3Configuration), nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    return PutCapiCmsgTraced(m_out);
}

// Meant to be called from within the OnIncomingCall event: once another message has been taken,
// m_in holds a different message number.
DWORD CCapiApplication::RespondToCall(int slot, WORD reject, WORD b1, WORD b2, WORD b3,
                                      const BYTE* b3Configuration) {
    CSingleLock lock(m_lock);
    return RespondToCallOnPlci(m_table.Plci(slot), reject, b1, b2, b3, b3Configuration);
}

// The slot's state is not checked here; SendData_h does that. The dataHandle comes back through
// OnDataB3Conf, which is how the caller learns which block it may reuse.
DWORD CCapiApplication::SendDataB3(int slot, const BYTE* data, WORD length, WORD dataHandle) {
    CSingleLock lock(m_lock);
    // libcapi20 copies the data behind the message in our buffer.
    if (length > kDataB3ReqRoom) return CAPI_MESSAGE_OS_RESOURCE_ERROR;
    capi_fill_DATA_B3_REQ(&m_out, WORD(m_applId), NextMessageNumber(), m_table.Ncci(slot),
                          const_cast<BYTE*>(data), length, dataHandle, 0);
    return PutCapiCmsgTraced(m_out);
}

// The lock is held from the test of the id to its storing, so two threads cannot take the same id,
// and no pump can handle the CONNECT_CONF before the id is known. sessionIndex must be 0 or 1.
DWORD CCapiApplication::Connect_h(int sessionIndex, const char* calledNumber, const char* callingNumber,
                                  DWORD cipMask, WORD b1, WORD b2, WORD b3, const BYTE* b3Configuration) {
    CSingleLock lock(m_lock);
    if (SessionSlot(sessionIndex) != -1) {
        TracePrintf("Connect_h: Connection is already in use\n");
        return CAPI_CONNECTION_REFUSED;
    }
    int slot = -1;
    const DWORD result = Connect(slot, calledNumber, callingNumber, cipMask, b1, b2, b3, b3Configuration);
    // After a failed call slot is -1, so this leaves the id free.
    SetSessionSlot(sessionIndex, slot);
    return result;
}

// Takes a connection slot, not a session index.
DWORD CCapiApplication::SendData_h(int slot, const BYTE* data, int length, WORD dataHandle) {
    CSingleLock lock(m_lock);
    if (slot == -1) {
        TracePrintf("SendData_h: ConnectionID is invalid\n");
        return CAPI_CONNECTION_REFUSED;
    }
    if (GetConnectionState(slot) != CONNECTION_B3_CONNECTED) {
        TracePrintf("SendData_h: slot %d ID %d is not connected\n", FindSessionSlot(slot), slot);
        return CAPI_CONNECTION_REFUSED;
    }
    // Checked before narrowing to WORD, where 65536 would turn into 0. SendDataB3 then applies its
    // own limit of 3008.
    if (length < 0 || length > 0xFFFF) return CAPI_CONNECTION_REFUSED;
    return SendDataB3(slot, data, WORD(length), dataHandle);
}

// First starts the clearing of both calls, then pumps; the ids become free when DISCONNECT_IND
// leads to SetConnectionState. The lock is not held throughout, so other threads can work
// meanwhile. Ids can still be taken on return if the peer or driver did not answer in time.
void CCapiApplication::DisconnectAll(std::int64_t waitMs, int extraPumps) {
    for (int i = 0; i < kSessionSlots; ++i) {
        const int slot = SessionSlot(i);
        if (slot == -1) continue;
        const int state = GetConnectionState(slot);
        if (state < 0) {
            // Its connection is gone already: nothing will ever free the id.
            ClearSessionSlot(i);
            continue;
        }
        // A call already waiting for its DISCONNECT_IND needs no second request.
        if (state != CONNECTION_DISCONNECTED && state != CONNECTION_D_DISCONNECT_PENDING) DisconnectSlot(slot);
    }
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    int pumpsAfterWait = 0;
    while (SessionSlot(0) != -1 || SessionSlot(1) != -1) {
        // The counter moves only once the time is up. With extraPumps 3, the next three rounds
        // still pump and the fourth ends the loop; with 0 it ends at once.
        if (clock.NowMs() - start >= waitMs && ++pumpsAfterWait > extraPumps) break;
        if (!Handle_CAPI_Msg()) WaitForMessage(kDisconnectPollMs);
    }
}

// An error gives false just as an empty queue does, so a caller that waits on false does not spin
// on a failing driver.
bool CCapiApplication::Handle_CAPI_Msg() {
    CSingleLock lock(m_lock);
    if (!m_applId) return false;
    BYTE* message = nullptr;
    const DWORD result = GetCapiMessage(&message);
    if (result == CAPI_RECEIVE_QUEUE_EMPTY) return false;
    if (result != CAPI_NO_ERROR || !message) {
        if (m_switches.messages) TracePrintf("Error: CAPI_GET_CMSG returns Info != 0 in function Handle_CAPI_Msg");
        return false;
    }
    // The handlers work from this decoded copy, so they can put messages of their own while still
    // reading the indication.
    DecodeCapiMessage(message, m_in, m_inBytes, m_inLength);
    if (m_switches.nameLines)
        TracePrintf("\nGet CAPI message : %s.%s\n", Decode_Command(m_in.Command), Decode_Sub(m_in.Subcommand));
    if (m_in.Subcommand == CAPI_CONF) {
        if (m_in.Command == CAPI_LISTEN) m_events->OnListenConf();
        // Reported whatever Info says, so the sender hears of refused blocks as well.
        if (m_in.Command == CAPI_DATA_B3) m_events->OnDataB3Conf(m_in.DataHandle, m_in.Info);
        Handle_Confirmation();
    } else if (m_in.Subcommand == CAPI_IND) {
        Handle_Indication();
    } else {
        TracePrintf("Error: Unknown subcommand in function Handle_CAPI_Msg");
    }
    return true;
}

// The id is copied out so that other threads can put messages during the wait. Without a
// registration there is nothing to wait on, and sleeping keeps the caller's loop from spinning.
void CCapiApplication::WaitForMessage(DWORD timeoutMs) {
    DWORD applId;
    {
        CSingleLock lock(m_lock);
        applId = m_applId;
    }
    if (applId)
        platform::CapiWaitForMessage(applId, timeoutMs);
    else
        platform::GetClock().SleepMs(timeoutMs);
}

// The address field is a union, so adrPLCI also reads the NCCI of B3 messages.
void CCapiApplication::Handle_Confirmation() {
    const DWORD address = m_in.adr.adrPLCI;
    // Info values below 0x100 are notes on a request that was carried out: 0x0001 still advances
    // the state, while 0x2001 takes the error path below.
    if (m_in.Info < 0x100) {
        switch (m_in.Command) {
        case CAPI_ALERT:
        case CAPI_LISTEN:
        case CAPI_INFO:
        case CAPI_DATA_B3:
            break;
        case CAPI_CONNECT: {
            const int slot = m_in.Messagenumber;
            if (!m_table.IsValid(slot)) break;
            m_table.SetPlci(slot, address);
            // Marks the call as ours, so that CONNECT_ACTIVE_IND makes this side open the B3
            // connection.
            m_table.SetInitiator(slot, true);
            SetConnectionState(slot, CONNECTION_D_CONNECT_PENDING);
            break;
        }
        case CAPI_DISCONNECT: {
            const int slot = m_table.FindByPlci(address);
            if (slot >= 0) SetConnectionState(slot, CONNECTION_D_DISCONNECT_PENDING);
            break;
        }
        case CAPI_CONNECT_B3: {
            // The low word of an NCCI is the PLCI it belongs to: 0x00010101 gives 0x0101. The slot
            // has no NCCI yet, so this is the way to find it.
            const int slot = m_table.FindByPlci(address & 0xFFFF);
            if (slot < 0) break;
            m_table.SetNcci(slot, address);
            SetConnectionState(slot, CONNECTION_B3_CONNECT_PENDING);
            break;
        }
        case CAPI_DISCONNECT_B3: {
            const int slot = m_table.FindByNcci(address);
            if (slot < 0) break;
            m_table.SetInitiator(slot, true);
            SetConnectionState(slot, CONNECTION_B3_DISCONNECT_PENDING);
            break;
        }
        default:
            TracePrintf("Error: Confirmation not handled in function Handle_Confirmation");
            break;
        }
        return;
    }

    if (m_switches.confirmationErrors) {
        TracePrintf("Error: Info value 0x%x indicates error, function Handle_Confirmation\n", unsigned(m_in.Info));
        TracePrintf(" ..... %s .....\n", capi_info2str(m_in.Info));
    }
    switch (m_in.Command) {
    case CAPI_ALERT:
        TracePrintf("Error: Info != 0 in ALERT_CONF in function Handle_Confirmation");
        break;
    case CAPI_CONNECT: {
        const int slot = m_in.Messagenumber;
        if (!m_table.IsValid(slot)) break;
        // Both states are set so that the event sink sees the attempt and its end. The second also
        // frees the session id. Freeing the slot comes last, so the callbacks still find it in the
        // table.
        SetConnectionState(slot, CONNECTION_D_CONNECT_PENDING);
        SetConnectionState(slot, CONNECTION_DISCONNECTED);
        m_table.Free(slot);
        break;
    }
    case CAPI_DISCONNECT:
        if (m_table.FindByPlci(address) < 0)
            TracePrintf("Error: invalid PLCI in DISCONNECT_CONF in function Handle_Confirmation");
        break;
    case CAPI_LISTEN:
        TracePrintf("Error: Info != 0 in LISTEN_CONF in function Handle_Confirmation");
        break;
    case CAPI_INFO:
        TracePrintf("Error: Info != 0 in INFO_CONF in function Handle_Confirmation");
        break;
    // Without B3 the call can carry no data, so the whole call is cleared.
    case CAPI_CONNECT_B3: {
        const int slot = m_table.FindByPlci(address & 0xFFFF);
        if (slot < 0)
            TracePrintf("Error: invalid PLCI in CONNECT_B3_CONF in function Handle_Confirmation");
        else
            PutDisconnectReq(m_table.Plci(slot));
        break;
    }
    case CAPI_DISCONNECT_B3:
        if (m_table.FindByNcci(address) < 0)
            TracePrintf("Error: invalid NCCI in DISCONNECT_B3_CONF in function Handle_Confirmation");
        break;
    default:
        break;
    }
}

// Serves the builders that need nothing beyond application, message number and address. Both come
// from m_in, so the answer belongs to the indication being handled, whether its address is a PLCI
// or an NCCI.
DWORD CCapiApplication::Respond(void (*fill)(_cmsg*, _cword, _cword, _cdword)) {
    fill(&m_out, WORD(m_applId), m_in.Messagenumber, m_in.adr.adrPLCI);
    return PutCapiCmsgTraced(m_out);
}

DWORD CCapiApplication::RespondDataB3(WORD dataHandle) {
    capi_fill_DATA_B3_RESP(&m_out, WORD(m_applId), m_in.Messagenumber, m_in.adr.adrNCCI, dataHandle);
    return PutCapiCmsgTraced(m_out);
}

// Copies a struct with its length byte: a first byte of 5 gives 6 bytes. A null field, one outside
// the received bytes, one of length 0 or one running past the end gives an empty result. The copy
// is needed because the slot keeps it after m_inBytes has been overwritten.
CapiStruct CCapiApplication::CopyStruct(const BYTE* field) const {
    const BYTE* begin = m_inBytes.data();
    if (!field || field < begin || field >= begin + m_inLength) return {};
    const std::size_t size = std::size_t(field[0]) + 1;
    if (size == 1 || field + size > begin + m_inLength) return {};
    return CapiStruct(field, field + size);
}

void CCapiApplication::Handle_Indication() {
    const DWORD address = m_in.adr.adrPLCI;
    switch (m_in.Command) {
    case CAPI_CONNECT: {
        // A CONNECT_IND whose PLCI is already known keeps its slot and does not use up a second
        // one.
        int slot = m_table.FindByPlci(address);
        if (slot < 0) slot = m_table.Allocate();
        if (slot < 0) {
            // With the table full there is no slot to track the call, so it is rejected by its
            // PLCI.
            RespondToCallOnPlci(address, 2, 0, 0, 0, nullptr);
            break;
        }
        m_table.SetPlci(slot, address);
        m_table.Slot(slot).callingPartyNumber = CopyStruct(m_in.CallingPartyNumber);
        // The alert stands in for a CONNECT_RESP at this point: it keeps the call ringing while it
        // is neither accepted nor rejected.
        capi_fill_ALERT_REQ(&m_out, WORD(m_applId), NextMessageNumber(), address, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
        PutCapiCmsgTraced(m_out);
        SetConnectionState(slot, CONNECTION_D_CONNECT_PENDING);
        // The sink is told before the call is given a session id or rejected by the method of the
        // same name below.
        m_events->OnIncomingCall(slot, m_table.Slot(slot).callingPartyNumber);
        OnIncomingCall(slot, m_table.Slot(slot).callingPartyNumber);
        break;
    }
    case CAPI_CONNECT_ACTIVE: {
        Respond(capi_fill_CONNECT_ACTIVE_RESP);
        const int slot = m_table.FindByPlci(address);
        if (slot < 0) break;
        SetConnectionState(slot, CONNECTION_D_CONNECTED);
        // Only the calling side opens B3. For an incoming call the flag is not set here, and the
        // peer's CONNECT_B3_IND is awaited.
        if (m_table.Initiator(slot)) {
            capi_fill_CONNECT_B3_REQ(&m_out, WORD(m_applId), NextMessageNumber(), address, g_emptyStruct);
            PutCapiCmsgTraced(m_out);
        }
        break;
    }
    case CAPI_DISCONNECT: {
        // Answered even for an unknown PLCI, and OnLineLost is sent then too.
        Respond(capi_fill_DISCONNECT_RESP);
        const int slot = m_table.FindByPlci(address);
        if (slot >= 0) {
            SetConnectionState(slot, CONNECTION_DISCONNECTED);
            m_table.Free(slot);
        }
        m_events->OnLineLost();
        break;
    }
    case CAPI_INFO:
        Respond(capi_fill_INFO_RESP);
        break;
    case CAPI_CONNECT_B3: {
        const int slot = m_table.FindByPlci(address & 0xFFFF);
        // Stored now because CONNECT_B3_ACTIVE_IND looks the slot up by its NCCI.
        if (slot >= 0) m_table.SetNcci(slot, address);
        capi_fill_CONNECT_B3_RESP(&m_out, WORD(m_applId), m_in.Messagenumber, address, 0, nullptr);
        PutCapiCmsgTraced(m_out);
        if (slot >= 0) SetConnectionState(slot, CONNECTION_B3_CONNECT_PENDING);
        break;
    }
    case CAPI_CONNECT_B3_ACTIVE: {
        const int slot = m_table.FindByNcci(address);
        // From here on the flag means who started clearing, no longer who placed the call. Left
        // set, it would make the caller's side put DISCONNECT_REQ even when the peer had closed
        // B3.
        if (slot >= 0) m_table.SetInitiator(slot, false);
        Respond(capi_fill_CONNECT_B3_ACTIVE_RESP);
        if (slot >= 0) {
            SetConnectionState(slot, CONNECTION_B3_CONNECTED);
            m_events->OnConnectionUp();
        }
        break;
    }
    case CAPI_DISCONNECT_B3: {
        const int slot = m_table.FindByNcci(address);
        // The response still carries the right NCCI, since Respond takes it from m_in and not from
        // the table.
        if (slot >= 0) m_table.SetNcci(slot, ConnectionSlot::kNone);
        Respond(capi_fill_DISCONNECT_B3_RESP);
        if (slot < 0) break;
        // Closing B3 leaves the D-channel connection standing. If this side started the clearing,
        // DISCONNECT_REQ follows below; otherwise the peer is left to end the call.
        SetConnectionState(slot, CONNECTION_D_CONNECTED);
        if (m_events->IsVerbose())
            TracePrintf("Reason_B3 0x%04X: %s\n", unsigned(m_in.Reason_B3), capi_info2str(m_in.Reason_B3));
        if (m_table.Initiator(slot)) PutDisconnectReq(m_table.Plci(slot));
        break;
    }
    case CAPI_DATA_B3: {
        const WORD handle = m_in.DataHandle;
        // A block without a data pointer counts as empty. The sink gets the length capped at 2048
        // and the announced one: 3000 arrives as 2048 and 3000. It must use or copy the data
        // before returning, as the response gives the buffer back.
        const WORD length = m_in.Data ? m_in.DataLength : 0;
        // An empty block is answered too: the driver holds its buffer until then.
        if (length > 0)
            m_events->OnDataBlock(m_in.Data, std::min<std::size_t>(length, kCapiB3BlockSize), length);
        RespondDataB3(handle);
        break;
    }
    default:
        TracePrintf("Error: Indication not handled in function Handle_Indication");
        break;
    }
}

int CCapiApplication::OnIncomingCall(int slot, const CapiStruct& caller) {
    TracePrintf("***** incoming call ,ID %d, caller: \"%s\" *****\n", slot, CallingNumberDigits(caller).c_str());
    // The call is never accepted; it is only taken note of while a session id is free.
    const int index = StoreSessionSlot(slot);
    if (index >= 0) return index;
    TracePrintf("***** no free slot available, rejecting call... *****\n");
    // The slot stays in the table after the rejection and is freed by the DISCONNECT_IND that
    // follows.
    return int(RespondToCallOnPlci(m_table.Plci(slot), 2, 0, 0, 0, nullptr));
}

// Puts no message and sends no event, and the session ids keep their values; calls still up must
// be cleared beforehand.
void CCapiApplication::ClearConnectionTable() {
    CSingleLock lock(m_lock);
    m_table.Clear();
}

int CCapiApplication::GetConnectionState(int slot) {
    CSingleLock lock(m_lock);
    return m_table.State(slot);
}

// The session id is freed before the event, so a callback told of CONNECTION_DISCONNECTED can
// already reuse it. The table slot is left to the caller to free afterwards. An unchanged state is
// reported again; an invalid slot is ignored.
void CCapiApplication::SetConnectionState(int slot, int state) {
    CSingleLock lock(m_lock);
    if (!m_table.IsValid(slot)) return;
    m_table.SetState(slot, state);
    if (state == CONNECTION_DISCONNECTED) {
        const int index = FindSessionSlot(slot);
        if (index >= 0) ClearSessionSlot(index);
    }
    m_events->OnConnectionState(slot, state);
}

// An index out of range reads as -1, the same as a free id.
int CCapiApplication::SessionSlot(int index) {
    CSingleLock lock(m_lock);
    return index >= 0 && index < kSessionSlots ? m_sessionSlots[index] : -1;
}

void CCapiApplication::SetSessionSlot(int index, int slot) {
    CSingleLock lock(m_lock);
    if (index >= 0 && index < kSessionSlots) m_sessionSlots[index] = slot;
}

int CCapiApplication::FindSessionSlot(int slot) {
    CSingleLock lock(m_lock);
    // Without this test, looking for -1 would find the first free id.
    if (slot < 0) return -1;
    for (int i = 0; i < kSessionSlots; ++i)
        if (m_sessionSlots[i] == slot) return i;
    return -1;
}

// Search and store share one lock, so two calls cannot get the same index.
int CCapiApplication::StoreSessionSlot(int slot) {
    CSingleLock lock(m_lock);
    for (int i = 0; i < kSessionSlots; ++i) {
        if (m_sessionSlots[i] != -1) continue;
        m_sessionSlots[i] = slot;
        return i;
    }
    return -1;
}

void CCapiApplication::ClearSessionSlot(int index) { SetSessionSlot(index, -1); }

void CCapiApplication::SetTraceCallback(TraceCallback callback) {
    CSingleLock lock(m_lock);
    m_trace = std::move(callback);
}

bool CCapiApplication::HasTrace() {
    CSingleLock lock(m_lock);
    return bool(m_trace);
}

void CCapiApplication::SetTraceSwitches(const CapiTraceSwitches& switches) {
    CSingleLock lock(m_lock);
    m_switches = switches;
}

CapiTraceSwitches CCapiApplication::TraceSwitches() {
    CSingleLock lock(m_lock);
    return m_switches;
}

// Takes no lock itself; the caller holds it.
void CCapiApplication::Trace(const std::string& text) {
    if (m_trace) m_trace(text.c_str(), CAPI_TRACE_TEXT, nullptr);
}

// Returns before formatting when nobody listens, which makes calls cheap with the trace silenced.
// The switches are not looked at here: callers test them where they apply.
void CCapiApplication::TracePrintf(const char* format, ...) {
    CSingleLock lock(m_lock);
    if (!m_trace) return;
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    Trace(text.c_str());
}

// The CAPI header holds the length at 0, the application id at 2, command and subcommand at 4 and
// 5, and the message number at 6. The time counts from process start, as hours, minutes, seconds
// and hundredths: 3723450 ms prints as 01:02:03:45.
void CCapiApplication::CapiTraceMessage(const BYTE* message) {
    CSingleLock lock(m_lock);
    if (!m_trace || !message) return;
    const long ms = ProcessClockMs();
    char header[160];
    std::snprintf(header, sizeof header, "\n%-26s ID=%03d #0x%04x LEN=%04d     %02ld:%02ld:%02ld:%02ld\n",
                  CapiMessageName(message[4], message[5]).c_str(), int(MessageWord(message, 2)),
                  unsigned(MessageWord(message, 6)), int(MessageWord(message, 0)), ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, ms / 10 % 100);
    std::string text = header;
    if (m_switches.parameterDump) text += ParameterDump(message);
    // The callback gets the raw message too, valid only during the call, and runs with the lock
    // held.
    m_trace(text.c_str(), CAPI_TRACE_MESSAGE, message);
}
