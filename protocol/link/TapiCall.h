#pragma once
// The data-modem call as Sabrel's modem link and the transfer tools' modem both place it:
// the data-modem devices found by their capabilities, the line opened for data, the call
// made with the same parameters, and the call's serial device read from its identifier
// block. Each caller gives its own first block sizes. What the two do differently (the
// wait for the call, the hang-up and the line callback) stays in each CModem.
#include <vector>

#include "tapi/Tapi.h"

namespace TapiCall {

inline constexpr HLINE kNoLine = 0xFFFFFFFF;
inline constexpr DWORD kLowestVersion = 0x00010004;
inline constexpr DWORD kHighestVersion = 0x00020001;
// The line states whose change ends a call, added to those the line already reports.
inline constexpr DWORD kWatchedLineStates = LINEDEVSTATE_DISCONNECTED | LINEDEVSTATE_OUTOFSERVICE |
                                            LINEDEVSTATE_CLOSE | LINEDEVSTATE_REINIT | LINEDEVSTATE_REMOVED;

// A LINE_REPLY result that ends the call: a telephony error, but for the two that do not.
bool IsFailureReply(DWORD_PTR result);

// A line device's capabilities in a block that fits them (empty when the device does not
// answer), asked with the API version negotiated between low and high.
std::vector<BYTE> DevCaps(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD firstSize,
                          DWORD* version = nullptr);
// A device whose capabilities answered and whose media modes include the data modem.
bool IsDataModem(const std::vector<BYTE>& caps);
// The negotiated API version of each device that is a data modem, 0 for the others;
// dataModems counts them.
std::vector<DWORD> DataModemVersions(HLINEAPP app, DWORD devices, DWORD firstCapsSize, int* dataModems);

// The device opened for data-modem calls: 0, or the library's error.
LONG OpenDataLine(HLINEAPP app, DWORD device, DWORD version, HLINE* line);
// The call to number, 110 to 57600 bit/s, data modem: the library's result (negative: failed).
LONG MakeDataCall(HLINE line, const char* number, HCALL* call);
// The serial device of a connected call, -1 when the library does not give one; block
// keeps the identifier block it came in. A first block too small for the answer is made
// large enough and asked again; growWhenTooSmall also takes the library's "too small"
// result for such a request.
int ReadCommHandle(HCALL call, DWORD firstSize, bool growWhenTooSmall, std::vector<BYTE>& block);

}  // namespace TapiCall
