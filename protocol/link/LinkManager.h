#pragma once
// Between the protocol engine and the links: opens, closes and queries the link of a
// kind, runs the two console steps, frames every request for the open link and
// parses what any link receives back into frames for the engine.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/Collections.h"
#include "core/Sync.h"
#include "core/Wnd.h"
#include "link/FrameSink.h"
#include "link/Link.h"
#include "link/LinkFrameParser.h"

class CWinApp;

// The COM link's write pacing for its baud rate.
struct SerialPacing {
    int pauseMs;
    unsigned maxWrite;  // 0: no limit
};
SerialPacing ComputeSerialPacing(unsigned bytesPerSecond);

class CLinkManager : public CCmdTarget {
public:
    // The console login word of the administration link.
    static constexpr const char* kConsoleLoginWord = "tovrek";

    // Frames and the session events go to sink.
    CLinkManager(CFrameSink* sink, CWinApp* app);
    ~CLinkManager() override;

    int Create();
    void SetApp(CWinApp* app) { m_pApp = app; }
    CWinApp* GetApp() const { return m_pApp; }

    int Open(int kind);
    void Close(int kind);
    int Setting(int kind);
    int IsConnected(int kind);

    int NegoStart(int kind);
    int NegoPassword(int kind);

    int SendData(const CByteArray& payload);
    int SendFrame(WORD address, const BYTE* payload, int length);

    // Bytes a serial link (COM, or the modem's), or the LAN socket, received.
    void OnReceive(CLink* from, const BYTE* bytes, int count);
    // Bytes the ISDN link's receive thread read; ignored unless from our ISDN link.
    void OnIsdnReceive(CLink* from, const BYTE* bytes, int count);
    // The line failed while receiving (LAN end-of-stream or receive error).
    void OnLineLost(CLink* from);

    void ParseFrameByte(BYTE b);
    void ResetReceiveState();
    // A reply cut off by a closed or lost line, or left from before a log-on, must
    // never absorb the parts of the next one.
    void ResetReplyAssembly();
    void ComputeTiming();

    CLink* GetLink(int kind) const;
    // Puts a link object in place of the kind's own (later link kinds, tests).
    void SetLink(int kind, std::unique_ptr<CLink> link);
    int IsRawConsole() const { return m_rawConsole.load(); }

private:
    bool IsKnownSource(const CLink* from) const;
    void TakeBytes(const BYTE* bytes, int count);
    void OnFrame(WORD address, const BYTE* payload, int length);
    std::unique_ptr<CLink> MakeLink(int kind);
    int WriteTo(CLink* link, const BYTE* bytes, int count);
    HWND MainWindow() const;

    CFrameSink* m_pSink;
    CWinApp* m_pApp;
    mutable std::mutex m_linksMutex;  // guards the slots, not the links
    std::array<std::unique_ptr<CLink>, kLinkKindCount> m_links;
    int m_kind = kLinkLan;
    // Set on the UI thread by the first console step; read and cleared by whichever
    // thread receives the next block.
    std::atomic<int> m_rawConsole{0};
    CLinkFrameParser m_parser;
    CCriticalSection m_receiveLock;
};
