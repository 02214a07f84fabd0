/*
 * Turns phone numbers into the length-prefixed structs that CAPI messages carry, and turns
 * messages back into trace names and a libcapi20 _cmsg. One command table supplies the names and
 * decides which subcommands exist for a command. That decision gates both calls into libcapi20,
 * for a name and for a decode, so a pair the table lacks never reaches the library. Nothing is
 * remembered between calls; the decode buffer belongs to the caller.
 */
#include "CapiCoding.h"

#include <capi20.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kMaxStructContent = 255;
constexpr std::size_t kMaxMessageCopy = 1024;
// A struct inside the message may claim up to 65535 bytes (0xFF and a 16-bit length), and
// the decoder jumps over it. Beyond the message it finds only zeros, empty structs of one
// byte, so one such jump and the parameters after it stay within this much.
constexpr std::size_t kDecodePadding = 3 + 0xFFFF + 4096;

struct CommandName {
    BYTE command;
    const char* name;
    bool hasReqConf;
    bool hasIndResp;
};

// The flags make a pair known, not just a command: LISTEN is known with 0x80 and 0x81 but not with
// 0x82 or 0x83.
constexpr CommandName kCommands[] = {
    {0x01, "ALERT", true, false},
    {0x02, "CONNECT", true, true},
    {0x03, "CONNECT_ACTIVE", false, true},
    {0x04, "DISCONNECT", true, true},
    {0x05, "LISTEN", true, false},
    {0x08, "INFO", true, true},
    {0x41, "SELECT_B_PROTOCOL", true, false},
    {0x80, "FACILITY", true, true},
    {0x82, "CONNECT_B3", true, true},
    {0x83, "CONNECT_B3_ACTIVE", false, true},
    {0x84, "DISCONNECT_B3", true, true},
    {0x86, "DATA_B3", true, true},
    {0x87, "RESET_B3", true, true},
    {0x88, "CONNECT_B3_T90_ACTIVE", false, true},
    {0xFF, "MANUFACTURER", true, true},
};

const CommandName* FindCommand(BYTE command) {
    for (const auto& entry : kCommands)
        if (entry.command == command) return &entry;
    return nullptr;
}

std::size_t Digits(const char* number, std::size_t room) {
    return number ? std::min(std::strlen(number), room) : 0;
}
}  // namespace

// "123" gives 04 80 31 32 33. A null or empty number still gives 01 80, a struct with its type
// byte and no digits.
CapiStruct BuildCalledPartyNumber(const char* number) {
    const std::size_t n = Digits(number, kMaxStructContent - 1);
    CapiStruct s = {BYTE(n + 1), 0x80};
    s.insert(s.end(), number, number + n);
    return s;
}

CapiStruct BuildCallingPartyNumber(const char* number) {
    const std::size_t n = Digits(number, kMaxStructContent - 2);
    if (n == 0) return {};
    CapiStruct s = {BYTE(n + 2), 0x00, 0x80};
    s.insert(s.end(), number, number + n);
    return s;
}

CapiStruct BuildCalledPartySubaddress(const char* /*subaddress*/) {
    return {0x05, 0x80, 0x50, '*', '*', '*'};
}

WORD CipValueFromMask(DWORD cipMask) {
    if (cipMask == 0 || (cipMask & 1)) return 0;
    // Counting up finds the lowest bit first: mask 0x12 has bits 1 and 4 set and gives 1. Bit 31
    // is not examined, so a mask holding only that bit gives 0.
    for (WORD bit = 1; bit <= 30; ++bit)
        if (cipMask & (DWORD(1) << bit)) return bit;
    return 0;
}

const char* Decode_Command(BYTE command) {
    const CommandName* entry = FindCommand(command);
    return entry ? entry->name : "Error: Command undefined in function Decode_Command";
}

const char* Decode_Sub(BYTE subcommand) {
    switch (subcommand) {
    case 0x80: return "REQ";
    case 0x81: return "CONF";
    case 0x82: return "IND";
    case 0x83: return "RESP";
    default: return "Error: Subcommand undefined in function Decode_Sub";
    }
}

bool IsKnownCapiMessage(BYTE command, BYTE subcommand) {
    const CommandName* entry = FindCommand(command);
    if (!entry) return false;
    if (subcommand == 0x80 || subcommand == 0x81) return entry->hasReqConf;
    if (subcommand == 0x82 || subcommand == 0x83) return entry->hasIndResp;
    return false;
}

std::string CapiMessageName(BYTE command, BYTE subcommand) {
    if (IsKnownCapiMessage(command, subcommand)) {
        if (const char* name = capi_cmd2str(command, subcommand)) return name;
    }
    // Reached also when the command is known but the pair is not: 0x05 with 0x82 becomes
    // "LISTEN_IND".
    return std::string(Decode_Command(command)) + "_" + Decode_Sub(subcommand);
}

// A non-null message must have at least 8 readable bytes, since the header fields are read
// whatever length it claims.
bool DecodeCapiMessage(const BYTE* message, _cmsg& decoded, std::vector<BYTE>& buffer, std::size_t& copied) {
    std::memset(&decoded, 0, sizeof decoded);
    // A buffer of an earlier decode has zeros past the part a message is copied into,
    // since nothing writes there; clearing that part is enough.
    if (buffer.size() == kMaxMessageCopy + kDecodePadding) std::memset(buffer.data(), 0, kMaxMessageCopy);
    else buffer.assign(kMaxMessageCopy + kDecodePadding, 0);
    copied = 0;
    if (!message) return false;
    // The length is little-endian: bytes 1A 00 claim 26. A claim of 3000 is copied only up to
    // 1024.
    const std::size_t claimed = std::size_t(message[0] | message[1] << 8);
    copied = std::min(claimed, kMaxMessageCopy);
    std::memcpy(buffer.data(), message, copied);
    decoded.ApplId = WORD(message[2] | message[3] << 8);
    decoded.Command = message[4];
    decoded.Subcommand = message[5];
    decoded.Messagenumber = WORD(message[6] | message[7] << 8);
    // The 8-byte header and the 4-byte controller, PLCI or NCCI make 12 bytes, the least that is
    // decoded.
    if (copied < 12 || !IsKnownCapiMessage(decoded.Command, decoded.Subcommand)) return false;
    capi_message2cmsg(&decoded, buffer.data());
    return true;
}
