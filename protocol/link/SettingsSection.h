/*
 * Ties an application pointer to one section name, so that callers name only the entry they want.
 */
#pragma once
// Profile access within one section of the host application's profile.
#include "core/CString.h"
#include "core/Wnd.h"

class CWinApp;

class CSettingsSection : public CObject {
public:
    CSettingsSection(CWinApp* app, CString section) : m_pApp(app), m_section(std::move(section)) {}

    int GetInt(const char* entry, int defaultValue) const;
    void WriteInt(const char* entry, int value);
    CString GetString(const char* entry, const char* defaultValue) const;
    void WriteString(const char* entry, const char* value);
    const CString& Section() const { return m_section; }

protected:
    // Not owned here. It may be null; otherwise it must outlive this object.
    CWinApp* m_pApp;
    CString m_section;
};
