#pragma once
// File open and save dialogs. The filter is written as "Text (*.x)|*.x|All Files (*.*)|*.*||".
#include "Dialog.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* pParentWnd = nullptr);

    int DoModal() override;
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    // Ends the dialog with IDOK and this path, as a person choosing it would.
    void Choose(const char* path);

    CString m_title;       // the caption; empty for "Open" or "Save As"
    CString m_initialDir;  // the folder to start in

private:
    BOOL m_open;
    CString m_defExt;
    CString m_fileName;
    DWORD m_flags;
    CString m_filter;
    CString m_path;
};
