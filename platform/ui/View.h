#pragma once
// A view: the client area of a frame, where a form or a sheet lives.
#include "UiWnd.h"

class CFrameWnd;
class CDocument;

class CView : public CUiWnd {
public:
    // Builds the view's window inside the frame's client area.
    virtual BOOL Create(CFrameWnd* frame, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
    virtual void OnInitialUpdate() {}
    CFrameWnd* GetParentFrame() const;
    CDocument* GetDocument() const;
    void AdoptChild(QWidget* child) override;

protected:
    virtual QWidget* CreateViewWidget();
};
