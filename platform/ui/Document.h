#pragma once
// A document behind a frame's views; the frame keeps it for its life.
#include "core/CString.h"
#include "core/Wnd.h"

class CDocument : public CCmdTarget {
public:
    virtual BOOL OnNewDocument() { return TRUE; }
    void SetTitle(const char* title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }

private:
    CString m_strTitle;
};
