#pragma once
// The frame every reply receiver follows: check the record's code and length, trace
// it, copy it to the outside monitor, and post a CReplyArray or a refusal to the
// host's main window. One receiver per CommandGroup; a group's file registers its
// receiver and describes its reply codes in a table that ReceiveRecord walks.
#include <memory>
#include <span>

#include "core/Collections.h"
#include "core/CString.h"
#include "core/Wnd.h"
#include "groups/ReplyArray.h"

class CWinApp;

inline constexpr BYTE kFirstCommandGroup = 0x20;
inline constexpr int kCommandGroupCount = 18;  // 0x20 to 0x31
// What Receive returns when the walk over the payload is to end.
inline constexpr int kEndOfWalk = 0xFFFF;

// One reply code of the common shape: group, code, count n, echoed item, status,
// then data (status 0) or a write answer (status 0x10).
struct ReplyShape {
    WORD code;
    const char* label;  // trace label, as "155 RECEIVE"
    // Elements after item and status for status 0; null takes one element per byte
    // from offset 5 to the record's end. record holds exactly length bytes.
    void (*decodeData)(CReplyArray& array, const BYTE* record, int length) = nullptr;
    // Offset of the write answer's 16-bit result; the bytes from offset 5 up to it are
    // delivered before the result.
    int resultOffset = 5;
};

class CReplyReceiver : public CCmdTarget {
public:
    CReplyReceiver(CWinApp* app, CWnd* mainWnd);

    // Decodes the record at pos; returns the bytes it used, or kEndOfWalk.
    virtual int Receive(WORD code, const CByteArray& payload, int pos) = 0;
    // The monitor copy, then the reply trace (group 0x20 has its own order).
    virtual void TraceReply(CString label, const CByteArray& payload);

    HWND GetMainWindow() const { return m_hMainWnd; }

protected:
    // The common-shape frame for the shape of the record's code.
    int ReceiveRecord(const ReplyShape& shape, const CByteArray& payload, int pos);
    // Status values other than 0, 2-5 and 0x10 (replies in several parts); the
    // default consumes the record silently.
    virtual void OnOtherStatus(const ReplyShape& shape, const CByteArray& payload, const BYTE* record, int length,
                               BYTE status);
    // Posts to the host's main window; an array whose window is gone is freed.
    void Post(UINT message, WPARAM wParam, std::unique_ptr<CReplyArray> array = nullptr) const;

    static const ReplyShape* FindShape(std::span<const ReplyShape> shapes, WORD code);

    CWinApp* m_pApp;
    HWND m_hMainWnd;
};

// Receivers by CommandGroup. Each group's source file registers its receiver's
// factory once (a static initialiser); a group without one has no receiver, and a
// record of it ends the walk over its payload.
using ReplyReceiverFactory = std::unique_ptr<CReplyReceiver> (*)(CWinApp* app, CWnd* mainWnd);
bool RegisterReplyReceiver(BYTE group, ReplyReceiverFactory factory);
std::unique_ptr<CReplyReceiver> CreateReplyReceiver(BYTE group, CWinApp* app, CWnd* mainWnd);

// ReplyMonitorCopy: the whole payload as lower-case hex text to the window titled
// "VARO OMS", when one exists; never waits long for it.
void CopyReplyToMonitor(const CByteArray& payload);
// The text the monitor receives, NUL included.
CString ReplyMonitorText(const CByteArray& payload);
