#pragma once
// The state behind the library's line functions: line applications, open lines and
// calls, each known by a number. Each function of Tapi.h has its method here.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "CallbackWindow.h"
#include "ModemCall.h"
#include "tapi/Tapi.h"
#include "tapi/TapiSettings.h"

class LineService {
public:
    static LineService& Instance();

    LONG Initialize(HLINEAPP* app, LINECALLBACK callback, DWORD* numDevs);
    LONG Shutdown(HLINEAPP app);
    LONG NegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version,
                             LINEEXTENSIONID* extension);
    LONG GetDevCaps(HLINEAPP app, DWORD device, DWORD version, LINEDEVCAPS* caps);
    LONG Open(HLINEAPP app, DWORD device, HLINE* line, DWORD version, DWORD_PTR instance, DWORD privileges);
    LONG Close(HLINE line);
    LONG MakeCall(HLINE line, HCALL* call, const char* number, const LINECALLPARAMS* params);
    LONG GetID(HLINE line, DWORD select, HCALL call, VARSTRING* id, const char* deviceClass);
    LONG GetStatusMessages(HLINE line, DWORD* lineStates, DWORD* addressStates);
    LONG SetStatusMessages(HLINE line, DWORD lineStates, DWORD addressStates);
    LONG Drop(HCALL call);
    LONG DeallocateCall(HCALL call);
    LONG ConfigDialog(DWORD device, HWND owner);

private:
    struct App {
        HLINEAPP id = 0;
        std::unique_ptr<CallbackWindow> window;
        std::vector<platform::TapiModem> modems;  // as they were when the application started
    };
    struct Line {
        HLINE id = 0;
        HLINEAPP app = 0;
        DWORD device = 0;
        DWORD_PTR instance = 0;
        std::shared_ptr<std::atomic<DWORD>> lineStates = std::make_shared<std::atomic<DWORD>>(0);
        DWORD addressStates = 0;
    };

    DWORD NextHandle();
    std::shared_ptr<App> FindApp(HLINEAPP app);
    std::shared_ptr<Line> FindLine(HLINE line);
    std::shared_ptr<ModemCall> FindCall(HCALL call);
    // Takes the calls of a line (or of every line when 0) out of the tables.
    std::vector<std::shared_ptr<ModemCall>> TakeCalls(HLINE line);

    std::mutex m_mutex;
    DWORD m_next = 1;
    std::map<HLINEAPP, std::shared_ptr<App>> m_apps;
    std::map<HLINE, std::shared_ptr<Line>> m_lines;
    std::map<HCALL, std::shared_ptr<ModemCall>> m_calls;
};
