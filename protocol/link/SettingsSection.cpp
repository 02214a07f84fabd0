/*
 * Forwards integer and string settings to the application's profile under the section given at
 * construction. With a null application a read returns the caller's default and a write is
 * dropped.
 */
#include "SettingsSection.h"

#include "core/WinApp.h"

int CSettingsSection::GetInt(const char* entry, int defaultValue) const {
    return m_pApp ? int(m_pApp->GetProfileInt(m_section, entry, defaultValue)) : defaultValue;
}

void CSettingsSection::WriteInt(const char* entry, int value) {
    if (m_pApp) m_pApp->WriteProfileInt(m_section, entry, value);
}

CString CSettingsSection::GetString(const char* entry, const char* defaultValue) const {
    return m_pApp ? m_pApp->GetProfileString(m_section, entry, defaultValue) : CString(defaultValue);
}

void CSettingsSection::WriteString(const char* entry, const char* value) {
    if (m_pApp) m_pApp->WriteProfileString(m_section, entry, value);
}
