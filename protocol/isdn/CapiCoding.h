#pragma once
// The CAPI structs this application builds for its calls, and the names of CAPI messages.
#include <capi20.h>
#include <string>
#include <vector>

#include "core/WinTypes.h"

// A CAPI struct as it travels: its length byte, then the content. An empty vector stands
// for the empty struct.
using CapiStruct = std::vector<BYTE>;

// n + 1, 0x80 (unknown type and plan), the digits.
CapiStruct BuildCalledPartyNumber(const char* number);
// n + 2, 0x00, 0x80, the digits; empty for no number.
CapiStruct BuildCallingPartyNumber(const char* number);
// Always the subaddress "***" (user specified, IA5), whatever is given.
CapiStruct BuildCalledPartySubaddress(const char* subaddress);

// The CIP value of a CIP mask: its lowest set bit, 0 when bit 0 ("any") is set or none is.
WORD CipValueFromMask(DWORD cipMask);

// Trace names of CAPI commands and subcommands; unknown ones name the error.
const char* Decode_Command(BYTE command);
const char* Decode_Sub(BYTE subcommand);
// True for the command and subcommand pairs that CAPI 2.0 defines; only those are
// decoded with libcapi20, whose tables know no others.
bool IsKnownCapiMessage(BYTE command, BYTE subcommand);
// libcapi20's name of a message ("CONNECT_REQ"), or the decode texts of an unknown one.
std::string CapiMessageName(BYTE command, BYTE subcommand);

// Decodes a received or built message with libcapi20. The decoder walks a message's
// structs without a bound, so it works on a copy in buffer, zero-padded well beyond the
// message; the decoded struct fields point into buffer, and copied receives how many
// bytes of the message are there. Messages CAPI 2.0 does not define leave only the
// header in decoded, and give false. A buffer may be handed again after a decode (and is
// then cleared faster) as long as nobody wrote into it.
bool DecodeCapiMessage(const BYTE* message, _cmsg& decoded, std::vector<BYTE>& buffer, std::size_t& copied);
