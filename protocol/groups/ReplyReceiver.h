#pragma once
// The frame every reply receiver follows: check the record's code and length, trace
// it, copy it to the outside monitor, and post a CReplyArray or a refusal to the
// host's main window. One receiver per CommandGroup; a group's file registers its
// receiver and describes its reply codes in a table that ReceiveRecord walks.
#include <array>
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

// Where a reply record's fields sit. Counted: code, count c, item (offset 3), status
// (4), then data; c + 3 bytes long. Fixed: code, item (2), status (3), then data;
// always the shape's least bytes long.
enum class ReplyForm : BYTE { Counted, Fixed };

// One element of a CReplyArray, taken from the record. A byte or 16-bit value is
// taken only where all of its bytes lie inside the record.
enum class ReplyTake : BYTE {
    End,     // no more elements
    Item,    // the echoed item
    Status,  // the ReplyStatus
    Count,   // the count byte (offset 2)
    Byte,    // the byte at `at`
    Value,   // the 16-bit value at `at`, most significant byte first
    Bytes,   // one element per byte from `at` to the record's end
    Values,  // one element per 16-bit value from `at` to the record's end
    Entries, // from `at` to the record's end, entries of a 16-bit value and a byte: two elements each
    Zero,    // an element left 0
    Result,  // the write answer's 16-bit result, at the shape's resultAt
};
struct ReplyElement {
    ReplyTake take = ReplyTake::End;
    BYTE at = 0;
};
inline constexpr int kMaxReplyElements = 8;
using ReplyElements = std::array<ReplyElement, kMaxReplyElements>;

// Spelling for the element lists of the group tables.
namespace reply {
inline constexpr ReplyElement Item{ReplyTake::Item};
inline constexpr ReplyElement Status{ReplyTake::Status};
inline constexpr ReplyElement Count{ReplyTake::Count};
inline constexpr ReplyElement Zero{ReplyTake::Zero};
inline constexpr ReplyElement Result{ReplyTake::Result};
constexpr ReplyElement Byte(int at) { return {ReplyTake::Byte, BYTE(at)}; }
constexpr ReplyElement Value(int at) { return {ReplyTake::Value, BYTE(at)}; }
constexpr ReplyElement Bytes(int at) { return {ReplyTake::Bytes, BYTE(at)}; }
constexpr ReplyElement Values(int at) { return {ReplyTake::Values, BYTE(at)}; }
constexpr ReplyElement Entries(int at) { return {ReplyTake::Entries, BYTE(at)}; }
template <class... E>
constexpr ReplyElements List(E... elements) {
    static_assert(sizeof...(E) <= kMaxReplyElements);
    return ReplyElements{{elements...}};
}
}  // namespace reply

// A reply that may come in several parts: status 1 opens it (or continues the open
// one), status 0x0F ends and posts it. The elements each kind of part adds.
struct ReplyParts {
    ReplyElements first;
    ReplyElements more;
    ReplyElements last;
    // Whether a first part opens an assembly; one that does not is a whole reply.
    // Null: every first part opens one.
    bool (*opens)(const BYTE* record, int length) = nullptr;
    // Whether a last part with no reply open is a whole reply (the row says so); else it
    // is the tail of a reply whose start was lost, and dropped.
    bool lastAloneIsWhole = false;
    // The parts of a reply whose first part names its layout (a list of characters in
    // place of 16-bit values); null, or a null answer: these.
    const ReplyParts* (*chosen)(const BYTE* record, int length) = nullptr;
};

// A per-row decoder, for the few rows whose data layout depends on another field or
// on the MPB version. It adds the elements after item and status; record holds
// exactly length bytes.
using ReplyDecoder = void (*)(CReplyArray& array, const BYTE* record, int length);

// One reply code of a group: its form and least length, the elements of a data reply
// (status 0) and of a refused write (status 0x10 with a result that is not 0). The
// defaults suit a counted record; a fixed one names its own elements.
struct ReplyShape {
    WORD code;
    const char* label;  // trace label, as "155 RECEIVE"
    ReplyForm form = ReplyForm::Counted;
    // Counted: the least bytes that must remain from the record's start (the larger
    // of this and c + 3); fixed: the record's length.
    int least = 7;
    ReplyElements data = reply::List(reply::Item, reply::Status, reply::Bytes(5));
    int resultAt = 5;
    ReplyElements answer = reply::List(reply::Item, reply::Status, reply::Result);
    bool tracedOnly = false;  // recognised, traced and consumed; nothing is posted
    const ReplyParts* parts = nullptr;
    ReplyDecoder decode = nullptr;  // in place of data, after item and status
    // The answers to the parts of a split write (status 0x11 and 0x1F) carry their own
    // result and are judged by it, as a write answer is; else they are other statuses.
    bool splitAnswers = false;
    // A write answer (0x10) is traced and consumed, nothing posted.
    bool silentAnswers = false;
};

class CReplyReceiver : public CCmdTarget {
public:
    CReplyReceiver(CWinApp* app, CWnd* mainWnd);

    // Decodes the record at pos; returns the bytes it used, or kEndOfWalk.
    virtual int Receive(WORD code, const CByteArray& payload, int pos) = 0;
    // The monitor copy, then the reply trace (group 0x20 has its own order).
    virtual void TraceReply(CString label, const CByteArray& payload);

    HWND GetMainWindow() const { return m_hMainWnd; }

    // Drops a reply under assembly: the line it came on is gone, or a new log-on
    // starts, and its missing parts will never come.
    virtual void ResetAssembly();
    bool IsAssembling() const { return m_assembly != nullptr; }

protected:
    // The record of the shape in shapes whose code is code; kEndOfWalk for a code
    // that is not there.
    int ReceiveFrom(std::span<const ReplyShape> shapes, WORD code, const CByteArray& payload, int pos);
    // The frame for the record at pos, of the given shape.
    int ReceiveRecord(const ReplyShape& shape, const CByteArray& payload, int pos);
    // Status values the shape gives no meaning; the default consumes the record
    // silently.
    virtual void OnOtherStatus(const ReplyShape& shape, const CByteArray& payload, const BYTE* record, int length,
                               BYTE status);
    // Posts to the host's main window; an array whose window is gone is freed.
    void Post(UINT message, WPARAM wParam, std::unique_ptr<CReplyArray> array = nullptr) const;

    static const ReplyShape* FindShape(std::span<const ReplyShape> shapes, WORD code);

    CWinApp* m_pApp;
    HWND m_hMainWnd;

private:
    // A write answer's message: success for result 0, else the refusal with its array.
    void PostWriteAnswer(const ReplyShape& shape, const BYTE* record, int length);
    void ReceivePart(const ReplyShape& shape, const BYTE* record, int length, BYTE status);
    void Fill(CReplyArray& array, const ReplyShape& shape, const ReplyElements& elements, const BYTE* record,
              int length) const;

    // The one reply under assembly, of m_assemblyCode; never one already posted.
    std::unique_ptr<CReplyArray> m_assembly;
    WORD m_assemblyCode = 0;
    const ReplyParts* m_assemblyParts = nullptr;
};

// Receivers by CommandGroup. Each group's source file registers its receiver's
// factory once (a static initialiser); a group without one has no receiver, and a
// record of it ends the walk over its payload.
using ReplyReceiverFactory = std::unique_ptr<CReplyReceiver> (*)(CWinApp* app, CWnd* mainWnd);
bool RegisterReplyReceiver(BYTE group, ReplyReceiverFactory factory);
std::unique_ptr<CReplyReceiver> CreateReplyReceiver(BYTE group, CWinApp* app, CWnd* mainWnd);

// ReplyMonitorCopy: the whole payload as lower-case hex text to the window titled
// "VARO OMS", when one exists; queued for it, never waited for (ReplyMonitor.h).
void CopyReplyToMonitor(const CByteArray& payload);
// The text the monitor receives, NUL included.
CString ReplyMonitorText(const CByteArray& payload);
