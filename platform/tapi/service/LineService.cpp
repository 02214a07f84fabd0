/*
 * Keeps the applications, lines and calls behind the exported functions, each in a map keyed by a
 * number handed to the program. One mutex guards the maps and the handle counter. A method looks
 * its objects up under the lock, keeps them alive through shared pointers, and starts, drops or
 * stops calls after releasing it. Control runs from Initialize, which loads the modems and makes
 * the callback window, through Open to MakeCall, whose ModemCall gets that window's handle for its
 * events. Close and Shutdown take the calls below them along.
 */
#include "LineService.h"

#include <cstring>

#include "ModemSettingsDlg.h"

namespace {
// Any version in the range will do; it is not compared with what was negotiated.
bool ValidVersion(DWORD v) { return v >= kTapiLowestVersion && v <= kTapiHighestVersion; }
}  // namespace

LineService& LineService::Instance() {
    static LineService service;
    return service;
}

// Applications, lines, calls and requests all draw from this one counter, so the caller must hold
// the mutex. The highest number given out is 0x7FFFFFFE, after which it starts again at 1.
DWORD LineService::NextHandle() {
    DWORD id = m_next++;
    if (m_next >= 0x7FFFFFFF) m_next = 1;  // request identifiers must stay positive
    return id;
}

// The three lookups expect the mutex to be held. The returned pointer keeps its object alive after
// the lock is released, even if another thread erases the entry.
std::shared_ptr<LineService::App> LineService::FindApp(HLINEAPP app) {
    auto it = m_apps.find(app);
    return it == m_apps.end() ? nullptr : it->second;
}

std::shared_ptr<LineService::Line> LineService::FindLine(HLINE line) {
    auto it = m_lines.find(line);
    return it == m_lines.end() ? nullptr : it->second;
}

std::shared_ptr<ModemCall> LineService::FindCall(HCALL call) {
    auto it = m_calls.find(call);
    return it == m_calls.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ModemCall>> LineService::TakeCalls(HLINE line) {
    std::vector<std::shared_ptr<ModemCall>> taken;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (line == 0 || it->second->Line() == line) {
            taken.push_back(it->second);
            it = m_calls.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

LONG LineService::Initialize(HLINEAPP* app, LINECALLBACK callback, DWORD* numDevs) {
    if (!app || !callback || !numDevs) return LINEERR_INVALPOINTER;
    auto a = std::make_shared<App>();
    // The window is created on the calling thread, which is what makes callbacks run there.
    a->window = std::make_unique<CallbackWindow>(callback);
    // This copy of the list gives device numbers their meaning for the application's lifetime. An
    // empty list is no error: the device count is then 0.
    a->modems = platform::LoadTapiModems();
    std::lock_guard lock(m_mutex);
    a->id = NextHandle();
    m_apps[a->id] = a;
    *app = a->id;
    *numDevs = DWORD(a->modems.size());
    return 0;
}

LONG LineService::Shutdown(HLINEAPP app) {
    // Declared outside the locked block so that the window outlives the Stop calls below and is
    // not destroyed under the mutex.
    std::shared_ptr<App> a;
    std::vector<std::shared_ptr<ModemCall>> calls;
    {
        std::lock_guard lock(m_mutex);
        a = FindApp(app);
        if (!a) return LINEERR_INVALAPPHANDLE;
        m_apps.erase(app);
        for (auto it = m_lines.begin(); it != m_lines.end();) {
            if (it->second->app == app) {
                // TakeCalls changes only the call map, so the iterator over the lines stays valid.
                auto taken = TakeCalls(it->first);
                calls.insert(calls.end(), taken.begin(), taken.end());
                it = m_lines.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : calls) c->Stop();
    return 0;  // the window goes with the last reference, after a callback in progress returns
}

LONG LineService::NegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version,
                                      LINEEXTENSIONID* extension) {
    if (!version || !extension) return LINEERR_INVALPOINTER;
    std::lock_guard lock(m_mutex);
    auto a = FindApp(app);
    if (!a) return LINEERR_INVALAPPHANDLE;
    if (device >= a->modems.size()) return LINEERR_BADDEVICEID;
    // The two ranges must overlap, and the highest version common to both is chosen. A program
    // offering 0x00010003 to 0x00030000 gets 0x00020001; one offering up to 0x00010004 gets
    // 0x00010004.
    if (low > high || high < kTapiLowestVersion || low > kTapiHighestVersion) return LINEERR_INCOMPATIBLEAPIVERSION;
    *version = high < kTapiHighestVersion ? high : kTapiHighestVersion;
    std::memset(extension, 0, sizeof *extension);
    return 0;
}

LONG LineService::GetDevCaps(HLINEAPP app, DWORD device, DWORD version, LINEDEVCAPS* caps) {
    if (!caps) return LINEERR_INVALPOINTER;
    std::lock_guard lock(m_mutex);
    auto a = FindApp(app);
    if (!a) return LINEERR_INVALAPPHANDLE;
    if (device >= a->modems.size()) return LINEERR_BADDEVICEID;
    if (!ValidVersion(version)) return LINEERR_INCOMPATIBLEAPIVERSION;
    const DWORD total = caps->dwTotalSize;
    if (total < sizeof(LINEDEVCAPS)) return LINEERR_STRUCTURETOOSMALL;
    const CString& name = a->modems[device].name;
    const DWORD nameSize = DWORD(name.GetLength()) + 1;
    // Clears the fixed part except dwTotalSize, which belongs to the caller.
    std::memset(reinterpret_cast<BYTE*>(caps) + sizeof(DWORD), 0, sizeof(LINEDEVCAPS) - sizeof(DWORD));
    // The fixed part is 44 bytes, so the name "Modem 0" with its NUL brings the needed size to 52.
    caps->dwNeededSize = DWORD(sizeof(LINEDEVCAPS)) + nameSize;
    caps->dwUsedSize = DWORD(sizeof(LINEDEVCAPS));
    caps->dwPermanentLineID = device;
    caps->dwStringFormat = STRINGFORMAT_ASCII;
    caps->dwNumAddresses = 1;
    caps->dwMaxRate = a->modems[device].baudRate;
    caps->dwMediaModes = LINEMEDIAMODE_DATAMODEM;
    // The name is copied whole or not at all. With too small a block the call still succeeds, name
    // size and offset stay 0, and dwNeededSize tells the caller how much to allocate.
    if (caps->dwNeededSize <= total) {
        std::memcpy(reinterpret_cast<BYTE*>(caps) + sizeof(LINEDEVCAPS), name.c_str(), nameSize);
        caps->dwLineNameSize = nameSize;
        caps->dwLineNameOffset = DWORD(sizeof(LINEDEVCAPS));
        caps->dwUsedSize = caps->dwNeededSize;
    }
    return 0;
}

LONG LineService::Open(HLINEAPP app, DWORD device, HLINE* line, DWORD version, DWORD_PTR instance,
                       DWORD privileges) {
    if (!line) return LINEERR_INVALPOINTER;
    std::lock_guard lock(m_mutex);
    auto a = FindApp(app);
    if (!a) return LINEERR_INVALAPPHANDLE;
    if (device >= a->modems.size()) return LINEERR_BADDEVICEID;
    if (!ValidVersion(version)) return LINEERR_INCOMPATIBLEAPIVERSION;
    // Outgoing calls only: answering calls needs an owner, which these modems never have.
    if (privileges != LINECALLPRIVILEGE_NONE) return LINEERR_INVALPRIVSELECT;
    // Opening only records the line; the serial device is not touched until a call is made.
    auto l = std::make_shared<Line>();
    l->id = NextHandle();
    l->app = app;
    l->device = device;
    l->instance = instance;
    m_lines[l->id] = l;
    *line = l->id;
    return 0;
}

LONG LineService::Close(HLINE line) {
    std::vector<std::shared_ptr<ModemCall>> calls;
    {
        std::lock_guard lock(m_mutex);
        if (!FindLine(line)) return LINEERR_INVALLINEHANDLE;
        // The line and its calls go under one lock, so MakeCall cannot add a call to a line that
        // is being closed.
        m_lines.erase(line);
        calls = TakeCalls(line);
    }
    for (auto& c : calls) c->Stop();
    return 0;
}

LONG LineService::MakeCall(HLINE line, HCALL* call, const char* number, const LINECALLPARAMS* params) {
    if (!call || !number) return LINEERR_INVALPOINTER;
    // The parameters are only checked, and may be null. A media mode of 0 passes as unspecified;
    // any other must include the data modem bit.
    if (params && params->dwTotalSize < sizeof(LINECALLPARAMS)) return LINEERR_STRUCTURETOOSMALL;
    if (params && params->dwMediaMode && !(params->dwMediaMode & LINEMEDIAMODE_DATAMODEM)) return LINEERR_INVALPARAM;
    // Only what a dial string may hold goes to the modem: no command can ride along.
    std::string dial;
    for (const char* p = number; *p; ++p) {
        if (std::strchr("0123456789*#,ABCDabcdPpTtWw!@ -()+", *p) == nullptr) return LINEERR_INVALPARAM;
        // Spaces, hyphens and brackets are dropped: "(555) 123-4567" is dialled as 5551234567. The
        // limit of 64 counts the characters kept.
        if (*p != ' ' && *p != '-' && *p != '(' && *p != ')') dial += *p;
        if (dial.size() > 64) return LINEERR_INVALPARAM;
    }
    if (dial.empty()) return LINEERR_INVALPARAM;
    std::shared_ptr<ModemCall> c;
    DWORD request = 0;
    {
        std::lock_guard lock(m_mutex);
        auto l = FindLine(line);
        if (!l) return LINEERR_INVALLINEHANDLE;
        auto a = FindApp(l->app);
        if (!a || l->device >= a->modems.size()) return LINEERR_INVALLINEHANDLE;
        // A call that was dropped or has ended still occupies its line until DeallocateCall
        // removes it.
        for (auto& [id, existing] : m_calls)
            if (existing->Line() == line) return LINEERR_CALLUNAVAIL;  // one call per line
        const HCALL id = NextHandle();
        request = NextHandle();
        // The call gets the line's state mask by pointer, the same object that SetStatusMessages
        // writes.
        c = std::make_shared<ModemCall>(id, line, a->modems[l->device], a->window->GetSafeHwnd(), l->instance,
                                        l->lineStates);
        // Registered before Start, so that a program reacting to the call's first event finds the
        // handle valid.
        m_calls[id] = c;
        *call = id;
    }
    // Start runs without the lock. If it fails, the entry is taken out again and the program gets
    // handle 0, leaving the line free for another try.
    if (!c->Start(dial, request)) {
        std::lock_guard lock(m_mutex);
        m_calls.erase(*call);
        *call = 0;
        return LINEERR_RESOURCEUNAVAIL;
    }
    return LONG(request);
}

LONG LineService::GetID(HLINE line, DWORD select, HCALL call, VARSTRING* id, const char* deviceClass) {
    if (!id || !deviceClass) return LINEERR_INVALPOINTER;
    if (id->dwTotalSize < sizeof(VARSTRING)) return LINEERR_STRUCTURETOOSMALL;
    if (std::strcmp(deviceClass, kTapiDataModemClass) != 0) return LINEERR_INVALDEVICECLASS;
    std::shared_ptr<ModemCall> c;
    {
        std::lock_guard lock(m_mutex);
        // Only this selector uses the call handle. Any other value goes by the line, which has at
        // most one call.
        if (select == LINECALLSELECT_CALL) {
            c = FindCall(call);
            if (!c) return LINEERR_INVALCALLHANDLE;
        } else {
            if (!FindLine(line)) return LINEERR_INVALLINEHANDLE;
            for (auto& [cid, existing] : m_calls)
                if (existing->Line() == line) c = existing;
            if (!c) return LINEERR_INVALCALLSTATE;
        }
    }
    const CString& path = c->DevicePath();
    // For "/dev/ttyUSB0" the data is 4 + 12 + 1 = 17 bytes, and 41 with the 24-byte header.
    const DWORD dataSize = DWORD(sizeof(TapiCommHandle)) + DWORD(path.GetLength()) + 1;
    std::memset(reinterpret_cast<BYTE*>(id) + sizeof(DWORD), 0, sizeof(VARSTRING) - sizeof(DWORD));
    id->dwNeededSize = DWORD(sizeof(VARSTRING)) + dataSize;
    id->dwUsedSize = DWORD(sizeof(VARSTRING));
    id->dwStringFormat = STRINGFORMAT_BINARY;
    if (id->dwNeededSize > id->dwTotalSize) return 0;  // the caller asks again with the needed size
    // Duplicated only once the block is known to be large enough, so a query for the size leaves
    // no descriptor behind for the caller to close.
    const TapiCommHandle handle = c->DuplicateComm();
    if (handle < 0) return LINEERR_INVALCALLSTATE;
    BYTE* data = reinterpret_cast<BYTE*>(id) + sizeof(VARSTRING);
    // Copied bytewise, since the data is a bare byte area behind the header.
    std::memcpy(data, &handle, sizeof handle);
    std::memcpy(data + sizeof handle, path.c_str(), size_t(path.GetLength()) + 1);
    id->dwStringSize = dataSize;
    id->dwStringOffset = DWORD(sizeof(VARSTRING));
    id->dwUsedSize = id->dwNeededSize;
    return 0;
}

LONG LineService::GetStatusMessages(HLINE line, DWORD* lineStates, DWORD* addressStates) {
    if (!lineStates || !addressStates) return LINEERR_INVALPOINTER;
    std::lock_guard lock(m_mutex);
    auto l = FindLine(line);
    if (!l) return LINEERR_INVALLINEHANDLE;
    *lineStates = l->lineStates->load();
    *addressStates = l->addressStates;
    return 0;
}

LONG LineService::SetStatusMessages(HLINE line, DWORD lineStates, DWORD addressStates) {
    std::lock_guard lock(m_mutex);
    auto l = FindLine(line);
    if (!l) return LINEERR_INVALLINEHANDLE;
    *l->lineStates = lineStates;
    // Kept only to be read back by GetStatusMessages; calls are not given this mask.
    l->addressStates = addressStates;
    return 0;
}

LONG LineService::Drop(HCALL call) {
    std::shared_ptr<ModemCall> c;
    DWORD request = 0;
    {
        std::lock_guard lock(m_mutex);
        c = FindCall(call);
        if (!c) return LINEERR_INVALCALLHANDLE;
        request = NextHandle();
    }
    // The call stays registered after a drop, so its handle remains valid until DeallocateCall or
    // the closing of its line.
    c->Drop(request);
    return LONG(request);
}

LONG LineService::DeallocateCall(HCALL call) {
    std::shared_ptr<ModemCall> c;
    {
        std::lock_guard lock(m_mutex);
        c = FindCall(call);
        if (!c) return LINEERR_INVALCALLHANDLE;
        // Erased before Stop, so no other thread can look the call up while it is being stopped.
        m_calls.erase(call);
    }
    c->Stop();
    return 0;
}

LONG LineService::ConfigDialog(DWORD device, HWND owner) {
    // Works on the stored list, not on an application's copy, so the device number counts sections
    // in the settings file.
    std::vector<platform::TapiModem> modems = platform::LoadTapiModems();
    if (device >= modems.size()) return LINEERR_BADDEVICEID;
    CModemSettingsDlg dlg(modems[device], CWnd::FromHandle(owner));
    // Cancelling is a success and writes nothing.
    if (dlg.DoModal() != IDOK) return 0;
    modems[device] = dlg.Modem();
    // Applications see the change at their next initialisation, as the devices they listed stay put.
    return platform::SaveTapiModems(modems) ? 0 : LINEERR_OPERATIONFAILED;
}
