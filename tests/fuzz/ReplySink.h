#pragma once
// A host for Sabrel in a fuzz target: an application object whose main window takes
// over and frees every reply array Sabrel posts, and counts the messages.
#include <memory>

#include "FuzzSupport.h"

#include "core/WinApp.h"
#include "core/Wnd.h"
#include "dialogs/TraceDlg.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"

class CReplySinkWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        const bool carriesArray =
            lParam != 0 && (message == WM_PROTOCOL_REPLY || message == WM_PROTOCOL_WRITE_ACK ||
                            message == WM_PROTOCOL_LOGON_EVENT);
        if (carriesArray) std::unique_ptr<CReplyArray> take(reinterpret_cast<CReplyArray*>(lParam));
        ++messages;
        return 0;
    }
    long messages = 0;
};

struct SabrelFuzzHost {
    SabrelFuzzHost() : app("SabrelFuzzHost") {
        mainWnd.CreateHandle();
        app.m_pMainWnd = &mainWnd;
    }
    CWinApp app;
    CReplySinkWnd mainWnd;
};

// One engine for the whole run, with every registered receiver made afresh for each
// input, so that no input sees what an earlier one left in a receiver.
struct SabrelFuzzEngine {
    // No trace lines: a trace window filling its list would cost more than the walk it
    // traces.
    SabrelFuzzEngine() : engine(&host.app) { SetTraceLineSink(nullptr); }
    void FreshReceivers() {
        for (int i = 0; i < kCommandGroupCount; ++i) {
            const BYTE group = BYTE(kFirstCommandGroup + i);
            engine.SetReceiver(group, CreateReplyReceiver(group, &host.app, &host.mainWnd));
        }
    }
    // Runs what was posted.
    void Settle() { fuzz::RunPosted(); }
    SabrelFuzzHost host;
    CProtocolEngine engine;
};
