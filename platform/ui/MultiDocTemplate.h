#pragma once
// Ties a document class, a child frame class and a view class to a resource id (the
// child's menu and title), and makes the three for each new window:
//   auto doc = tmpl.CreateNewDocument();
//   auto frame = tmpl.CreateNewFrame(std::move(doc), mainFrame);
//   ... frame->SetTitle(title) ...
//   tmpl.InitialUpdateFrame(frame.get());
#include <functional>
#include <memory>

#include "Document.h"
#include "MDIChildWnd.h"
#include "View.h"

class CMDIFrameWnd;

class CMultiDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CMultiDocTemplate(UINT nIDResource, DocumentFactory document, FrameFactory frame, ViewFactory view)
        : m_nIDResource(nIDResource), m_document(std::move(document)), m_frame(std::move(frame)), m_view(std::move(view)) {}

    // A new document that has run OnNewDocument; null when that refused.
    std::unique_ptr<CDocument> CreateNewDocument();
    // A new child frame holding the document and a view of it, not shown yet.
    std::unique_ptr<CMDIChildWnd> CreateNewFrame(std::unique_ptr<CDocument> document, CMDIFrameWnd* parent,
                                                 DWORD dwStyle = WS_CHILD | WS_OVERLAPPEDWINDOW);
    // The views' OnInitialUpdate, then the frame shown and activated.
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* document = nullptr, BOOL bMakeVisible = TRUE);
    UINT GetResourceId() const { return m_nIDResource; }

private:
    UINT m_nIDResource;
    DocumentFactory m_document;
    FrameFactory m_frame;
    ViewFactory m_view;
};
