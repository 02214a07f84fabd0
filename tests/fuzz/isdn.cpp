// The ISDN path of what a remote CAPI controller sends: each message decoded and handled
// by CCapiApplication::Handle_CAPI_Msg, DATA_B3_IND blocks sorted by the session and put
// together again by the block transfer, whose frames are then read out.
//
// The driver interface is replaced for this program: the definitions below take the
// place of the platform's (the program's own symbols come first), so messages come from
// the input and what the application puts goes nowhere. Like libcapi20, the stand-in
// hands out messages whose length field tells their size, and a DATA_B3_IND whose 64-bit
// data pointer points at DataLength bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "FuzzSupport.h"
#include "capi/CapiDriver.h"
#include "isdn/CapiCoding.h"
#include "isdn/IsdnBlockTransfer.h"
#include "isdn/IsdnSession.h"

namespace {
struct ScriptedMessage {
    std::vector<BYTE> message;
    std::vector<BYTE> data;
};
std::deque<ScriptedMessage> g_script;
ScriptedMessage g_current;
constexpr DWORD kApplId = 1;
}  // namespace

DWORD CAPI_REGISTER(DWORD, DWORD, DWORD, DWORD, DWORD* applId) {
    *applId = kApplId;
    return CAPI_NO_ERROR;
}
DWORD CAPI_RELEASE(DWORD) { return CAPI_NO_ERROR; }
DWORD CAPI_PUT_MESSAGE(DWORD, void*) { return CAPI_NO_ERROR; }
DWORD CAPI_GET_MESSAGE(DWORD, void** message) {
    if (g_script.empty()) return CAPI_RECEIVE_QUEUE_EMPTY;
    g_current = std::move(g_script.front());
    g_script.pop_front();
    *message = g_current.message.data();
    return CAPI_NO_ERROR;
}
DWORD CAPI_INSTALLED() { return CAPI_NO_ERROR; }
DWORD CAPI_GET_PROFILE(void* buffer, DWORD) {
    std::memset(buffer, 0, 64);
    static_cast<BYTE*>(buffer)[0] = 1;  // one controller
    static_cast<BYTE*>(buffer)[2] = 2;  // two B channels
    return CAPI_NO_ERROR;
}

namespace {
// One message from the input: its length byte, command, subcommand, then its bytes.
// A DATA_B3_IND gets its data (DataLength bytes from the input) as the driver gives it.
bool NextMessage(fuzz::Input& in) {
    if (in.Empty()) return false;
    const size_t length = 8 + in.Byte() % 120;
    const BYTE command = in.Byte();
    const BYTE subcommand = in.Byte();
    const bool dataIndication = command == 0x86 && subcommand == 0x82;
    ScriptedMessage m;
    m.message = in.Take(length);
    // On a 64-bit system the driver gives every DATA_B3_IND the 30 bytes that end with
    // the 64-bit data pointer.
    const size_t given = dataIndication ? std::max<size_t>(length, 30) : length;
    m.message.resize(given);
    m.message[0] = BYTE(given);
    m.message[1] = 0;
    m.message[2] = BYTE(kApplId);
    m.message[3] = 0;
    m.message[4] = command;
    m.message[5] = subcommand;
    if (dataIndication) {
        const WORD dataLength = WORD(m.message[16] | (m.message[17] & 0x0F) << 8);
        m.data = in.Take(dataLength);
        m.data.resize(dataLength);
        BYTE* data = m.data.data();
        const std::uint64_t pointer = reinterpret_cast<std::uintptr_t>(data);
        std::memset(&m.message[12], 0, 4);
        std::memcpy(&m.message[22], &pointer, 8);
        m.message[17] &= 0x0F;
    }
    g_script.push_back(std::move(m));
    return true;
}

// One session and block transfer for the whole run (their rings are large), brought back
// to where a new call starts before each input. The session's LOG file, which resets its
// state when opened as a call does, is a file of the run's own folder, emptied each time.
struct Isdn {
    // The trace is silenced: the protocol file that would take it is never open here, and
    // making its text for nothing cost more than the rest.
    Isdn() : transfer(session) { session.Capi().SetTraceCallback(nullptr); }
    void NewCall() {
        CCapiApplication& capi = session.Capi();
        capi.ReleaseCAPI();
        capi.ClearConnectionTable();
        for (int i = 0; i < CCapiApplication::kSessionSlots; ++i) capi.SetSessionSlot(i, -1);
        if (!session.OpenLogFile()) std::abort();
        if (!capi.RegisterCAPI()) std::abort();
    }
    CIsdnSession session;
    CIsdnBlockTransfer transfer;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Isdn* isdn = new Isdn;
    fuzz::Input in(data, size);
    g_script.clear();
    while (NextMessage(in)) {
    }
    // Each message also through the decoder alone.
    for (const auto& m : g_script) {
        _cmsg decoded;
        static std::vector<BYTE> buffer;
        std::size_t copied = 0;
        DecodeCapiMessage(m.message.data(), decoded, buffer, copied);
        if (copied > m.message.size()) std::abort();
    }

    isdn->NewCall();
    while (isdn->session.Capi().Handle_CAPI_Msg()) {
    }
    static std::vector<BYTE> buffer(CIsdnBlockTransfer::kMinReadBuffer);
    for (int n; (n = isdn->transfer.ReadISDNBlock(buffer.data(), int(buffer.size()))) > 0;)
        if (n >= int(buffer.size()) || buffer[size_t(n)] != 0) std::abort();
    g_current = {};
    return 0;
}
