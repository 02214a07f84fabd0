/*
 * Takes a data-modem call from the search for a device to the serial handle of the connected call.
 * DataModemVersions asks DevCaps about each device and gives the version OpenDataLine needs; the
 * opened line goes to MakeDataCall, and the call it yields goes to ReadCommHandle. No state is
 * kept here, so the callers hold the handles and versions between steps. Answers of variable size
 * are fetched with a first guess and, if that is too small, one larger request.
 */
#include "TapiCall.h"

#include <cstring>

#include "link/TapiBinding.h"

namespace TapiCall {
namespace {
// Both the allocation and dwTotalSize use this figure; it must cover the LINECALLPARAMS fields
// that MakeDataCall writes.
constexpr DWORD kCallParamsSize = 176;
// More devices than any telephony installation lists: a bound on a number the library gives.
constexpr DWORD kMostDevices = 4096;
}  // namespace

bool IsFailureReply(DWORD_PTR result) {
    const DWORD r = DWORD(result);
    // The cast keeps the low 32 bits, so a sign-extended error still matches: 0xFFFFFFFF80000005
    // becomes 0x80000005 and counts as a failure.
    return r >= 0x80000001 && r <= 0x80000056 && r != 0x80000004 && r != 0x80000031;
}

std::vector<BYTE> DevCaps(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD firstSize, DWORD* versionOut) {
    DWORD version = 0;
    LINEEXTENSIONID extension{};
    if (lineNegotiateAPIVersion(app, device, low, high, &version, &extension) != 0) return {};
    std::vector<BYTE> block(firstSize, 0);
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
    caps->dwTotalSize = DWORD(block.size());
    if (lineGetDevCapsA(app, device, version, 0, caps) != 0) return {};
    // With 1000 bytes given and 1400 needed, the block is rebuilt at 1400 and asked again. The
    // pointer is taken anew because assign may move the storage.
    if (caps->dwNeededSize > caps->dwTotalSize) {
        block.assign(caps->dwNeededSize, 0);
        caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
        caps->dwTotalSize = DWORD(block.size());
        if (lineGetDevCapsA(app, device, version, 0, caps) != 0) return {};
    }
    if (versionOut) *versionOut = version;
    return block;
}

bool IsDataModem(const std::vector<BYTE>& caps) {
    // The size test comes first, so the empty block of a failed DevCaps is not read.
    return caps.size() >= sizeof(LINEDEVCAPS) &&
           (reinterpret_cast<const LINEDEVCAPS*>(caps.data())->dwMediaModes & LINEMEDIAMODE_DATAMODEM) != 0;
}

std::vector<DWORD> DataModemVersions(HLINEAPP app, DWORD devices, DWORD firstCapsSize, int* dataModems) {
    // The index is the device number, so devices that are no data modem keep their slot with 0.
    std::vector<DWORD> versions(devices < kMostDevices ? devices : kMostDevices, 0);
    *dataModems = 0;
    for (DWORD device = 0; device < versions.size(); ++device) {
        DWORD version = 0;
        if (!IsDataModem(DevCaps(app, device, kLowestVersion, kHighestVersion, firstCapsSize, &version))) continue;
        versions[device] = version;
        ++*dataModems;
    }
    return versions;
}

LONG OpenDataLine(HLINEAPP app, DWORD device, DWORD version, HLINE* line) {
    return lineOpenA(app, device, line, version, 0, 0, LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr);
}

LONG MakeDataCall(HLINE line, const char* number, HCALL* call) {
    std::vector<BYTE> block(kCallParamsSize, 0);
    auto* params = reinterpret_cast<LINECALLPARAMS*>(block.data());
    params->dwTotalSize = kCallParamsSize;
    params->dwMinRate = 110;
    params->dwMaxRate = 57600;
    params->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
    // A positive result is only a request number: the outcome arrives later in LINE_REPLY, which
    // IsFailureReply judges.
    return lineMakeCallA(line, call, number, 0, params);
}

int ReadCommHandle(HCALL call, DWORD firstSize, bool growWhenTooSmall, std::vector<BYTE>& block) {
    std::vector<BYTE> id(firstSize, 0);
    auto* vs = reinterpret_cast<VARSTRING*>(id.data());
    vs->dwTotalSize = DWORD(id.size());
    const LONG r = lineGetIDA(0, 0, call, LINECALLSELECT_CALL, vs, kTapiDataModemClass);
    if (r != 0 && !(growWhenTooSmall && r == LINEERR_STRUCTURETOOSMALL)) return -1;
    if (vs->dwNeededSize > vs->dwTotalSize) {
        id.assign(vs->dwNeededSize, 0);
        vs = reinterpret_cast<VARSTRING*>(id.data());
        vs->dwTotalSize = DWORD(id.size());
        if (lineGetIDA(0, 0, call, LINECALLSELECT_CALL, vs, kTapiDataModemClass) != 0) return -1;
    }
    // The handle is read only from what the library says it filled.
    if (vs->dwUsedSize > id.size() || vs->dwStringOffset < sizeof(VARSTRING) ||
        vs->dwStringSize < sizeof(TapiCommHandle) || vs->dwStringOffset > vs->dwUsedSize ||
        vs->dwUsedSize - vs->dwStringOffset < sizeof(TapiCommHandle))
        return -1;
    TapiCommHandle handle = -1;
    // Copied bytewise because the offset given by the library need not be aligned for the handle
    // type.
    std::memcpy(&handle, id.data() + vs->dwStringOffset, sizeof handle);
    if (handle < 0) return -1;
    // The caller's block changes only on success; each -1 return leaves it as it was.
    block = std::move(id);
    return handle;
}

}  // namespace TapiCall
