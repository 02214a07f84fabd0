/*
 * Declares the application object that AfxGetApp and AfxGetMainWnd reach from anywhere. Programs
 * derive from it and override InitInstance and ExitInstance; the profile is opened on first use.
 */
#pragma once
// The application object: its profile and its main window.
#include <memory>

#include "CString.h"
#include "Profile.h"
#include "Wnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Chooses the profile file: <config dir>/<key>.ini.
    void SetRegistryKey(const char* key);
    const CString& GetRegistryKey() const { return m_registryKey; }

    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "");
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // The reference holds until the registry key or the config folder changes, so fetch it anew
    // for each use.
    platform::CProfile& Profile();

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // Not owned here; AfxGetMainWnd returns it as it stands, null until someone sets it.
    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;

private:
    CString m_registryKey;
    std::unique_ptr<platform::CProfile> m_profile;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
