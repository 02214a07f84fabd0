/*
 * Makes the document, child frame and view of a new window from the template's factories, using a
 * plain CDocument or CMDIChildWnd where that factory is empty.
 */
#include "MultiDocTemplate.h"

#include "MDIFrameWnd.h"

std::unique_ptr<CDocument> CMultiDocTemplate::CreateNewDocument() {
    std::unique_ptr<CDocument> doc = m_document ? m_document() : std::make_unique<CDocument>();
    if (!doc || !doc->OnNewDocument()) return nullptr;
    return doc;
}

std::unique_ptr<CMDIChildWnd> CMultiDocTemplate::CreateNewFrame(std::unique_ptr<CDocument> document,
                                                                CMDIFrameWnd* parent, DWORD dwStyle) {
    std::unique_ptr<CMDIChildWnd> frame = m_frame ? m_frame() : std::make_unique<CMDIChildWnd>();
    // The document came in by value, so a null return here destroys it too; the caller cannot try
    // again with it.
    if (!frame || !frame->LoadFrame(m_nIDResource, dwStyle, parent)) return nullptr;
    frame->SetDocument(std::move(document));
    if (m_view && !frame->CreateView(m_view())) return nullptr;
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument*, BOOL bMakeVisible) {
    if (frame) frame->InitialUpdateFrame(bMakeVisible);
}
