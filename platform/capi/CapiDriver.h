#pragma once
// The CAPI 2.0 driver interface, on libcapi20: the kernel's CAPI device or a remote
// controller, whichever the user's libcapi20 configuration names.
#include "core/WinTypes.h"

// Result codes of the driver interface that callers test for.
inline constexpr DWORD CAPI_NO_ERROR = 0x0000;
inline constexpr DWORD CAPI_REGISTER_OS_RESOURCE_ERROR = 0x1008;
inline constexpr DWORD CAPI_REGISTER_NOT_INSTALLED = 0x1009;
inline constexpr DWORD CAPI_ILLEGAL_APPLICATION = 0x1101;
inline constexpr DWORD CAPI_ILLEGAL_COMMAND = 0x1102;
inline constexpr DWORD CAPI_RECEIVE_QUEUE_EMPTY = 0x1104;
inline constexpr DWORD CAPI_MESSAGE_OS_RESOURCE_ERROR = 0x1108;
inline constexpr DWORD CAPI_MESSAGE_NOT_INSTALLED = 0x1109;

// Registers an application; *applId receives its id (0 on failure). The message buffer
// size is the caller's promise of how much it will put at once, not passed on.
DWORD CAPI_REGISTER(DWORD messageBufferSize, DWORD maxLogicalConnection, DWORD maxBDataBlocks,
                    DWORD maxBDataLen, DWORD* applId);
DWORD CAPI_RELEASE(DWORD applId);
// The message is followed in the caller's buffer by room for a DATA_B3_REQ's data.
DWORD CAPI_PUT_MESSAGE(DWORD applId, void* message);
// Never blocks: CAPI_RECEIVE_QUEUE_EMPTY when nothing is queued. The message stays valid
// until the next get for this application.
DWORD CAPI_GET_MESSAGE(DWORD applId, void** message);
// Blocks until a message is queued for the application.
DWORD CAPI_WAIT_FOR_SIGNAL(DWORD applId);
// Fills 64 bytes with the driver maker's name.
DWORD CAPI_GET_MANUFACTURER(char* buffer);
DWORD CAPI_GET_VERSION(DWORD* capiMajor, DWORD* capiMinor, DWORD* manufacturerMajor,
                       DWORD* manufacturerMinor);
// Fills 8 bytes: up to seven characters and a 0.
DWORD CAPI_GET_SERIAL_NUMBER(char* buffer);
// Fills 64 bytes; controller 0 gives the number of controllers in its first word.
DWORD CAPI_GET_PROFILE(void* buffer, DWORD controller);
// 0 when a CAPI driver can be reached.
DWORD CAPI_INSTALLED();

namespace platform {
// Waits at most timeoutMs for a message of the application: 0 when one is queued,
// CAPI_RECEIVE_QUEUE_EMPTY on time-out, another code when the application's link to the
// driver is gone (then the full time has still been waited, so pollers never spin).
DWORD CapiWaitForMessage(DWORD applId, DWORD timeoutMs);
}  // namespace platform
