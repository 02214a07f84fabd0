/*
 * Keeps the current application object and routes its profile calls to an INI file. Each call goes
 * through Profile(), which works out the path again and reopens the file if the path has changed.
 */
#include "WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "varo") {
    // The first object stays the current one; another made while it lives does not replace it.
    if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetRegistryKey(const char* key) {
    m_registryKey = key ? key : "";
    // Ends any reference Profile() gave out before.
    m_profile.reset();
}

platform::CProfile& CWinApp::Profile() {
    // Without a registry key the application name picks the file: "varo" gives varo.ini.
    CString name = m_registryKey.IsEmpty() ? m_pszAppName : m_registryKey;
    // Looked up at every read and write: the path only, the folder is made by the first write.
    CString path = platform::ConfigFile((name + ".ini").c_str());
    if (!m_profile || m_profile->FilePath() != path) m_profile = std::make_unique<platform::CProfile>(path);
    return *m_profile;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    return Profile().GetInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    return Profile().GetString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    return Profile().WriteInt(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    return Profile().WriteString(section, entry, value) ? TRUE : FALSE;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
