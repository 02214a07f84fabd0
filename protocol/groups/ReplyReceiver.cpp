/*
 * Decodes reply records by table and posts the results to the main window. Group files register
 * factories, CreateReplyReceiver makes a receiver from one, and its Receive can pass a shape table
 * to ReceiveFrom. ReceiveRecord then measures the record, traces it and branches on the status
 * byte to a data message, a refusal, a write answer or a part of a longer reply. Parts collect in
 * m_assembly between calls, so records must come in arrival order. The returned length tells the
 * caller where the next record begins.
 */
#include "ReplyReceiver.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "core/WinApp.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"

namespace {
std::mutex g_registryMutex;
// Built on first use, because other files register from their static initialisers, possibly before
// those of this file have run.
std::map<BYTE, ReplyReceiverFactory>& Registry() {
    static std::map<BYTE, ReplyReceiverFactory> registry;
    return registry;
}
}  // namespace

bool RegisterReplyReceiver(BYTE group, ReplyReceiverFactory factory) {
    std::lock_guard lock(g_registryMutex);
    // A second registration for the same group replaces the first.
    Registry()[group] = factory;
    return true;
}

std::unique_ptr<CReplyReceiver> CreateReplyReceiver(BYTE group, CWinApp* app, CWnd* mainWnd) {
    ReplyReceiverFactory factory = nullptr;
    {
        // The lock covers the lookup only; the factory runs after its release, so a receiver's
        // constructor does not execute under it.
        std::lock_guard lock(g_registryMutex);
        auto it = Registry().find(group);
        if (it != Registry().end()) factory = it->second;
    }
    return factory ? factory(app, mainWnd) : nullptr;
}

CString ReplyMonitorText(const CByteArray& payload) {
    CString text;
    text.str().reserve(size_t(payload.GetSize()) * 2 + 1);
    for (BYTE b : payload) AppendHexByte(text, b);
    return text;
}

CReplyReceiver::CReplyReceiver(CWinApp* app, CWnd* mainWnd)
    : m_pApp(app), m_hMainWnd(mainWnd ? mainWnd->GetSafeHwnd() : nullptr) {}

void CReplyReceiver::TraceReply(CString label, const CByteArray& payload) {
    CopyReplyToMonitor(payload);
    TraceReplyLines(label, payload);
}

void CReplyReceiver::Post(UINT message, WPARAM wParam, std::unique_ptr<CReplyArray> array) const {
    // An array travels with the message and its ownership goes along; without one the last
    // parameter is zero.
    if (array) PostOwnedMessage(m_hMainWnd, message, wParam, std::move(array));
    else ::PostMessage(m_hMainWnd, message, wParam, 0);
}

const ReplyShape* CReplyReceiver::FindShape(std::span<const ReplyShape> shapes, WORD code) {
    for (const ReplyShape& s : shapes)
        if (s.code == code) return &s;
    return nullptr;
}

void CReplyReceiver::OnOtherStatus(const ReplyShape&, const CByteArray&, const BYTE*, int, BYTE) {}

void CReplyReceiver::ResetAssembly() {
    m_assembly.reset();
    m_assemblyCode = 0;
    m_assemblyParts = nullptr;
}

int CReplyReceiver::ReceiveFrom(std::span<const ReplyShape> shapes, WORD code, const CByteArray& payload, int pos) {
    const ReplyShape* shape = FindShape(shapes, code);
    return shape ? ReceiveRecord(*shape, payload, pos) : kEndOfWalk;
}

namespace {
// Code, count, item and status: what a counted record needs before its data.
constexpr int kCountedHeader = 5;

// Most significant byte first: 12 34 reads as 0x1234. The caller checks beforehand that at + 1
// lies in the record.
WORD WordAt(const BYTE* record, int at) { return WORD(record[at] << 8 | record[at + 1]); }
}  // namespace

// Data elements beyond the record's length are skipped, not filled with zero, so a short record
// gives a shorter array.
void CReplyReceiver::Fill(CReplyArray& array, const ReplyShape& shape, const ReplyElements& elements,
                          const BYTE* record, int length) const {
    const int itemAt = shape.form == ReplyForm::Fixed ? 2 : 3;
    for (const ReplyElement& e : elements) {
        switch (e.take) {
        case ReplyTake::End: return;
        case ReplyTake::Item: array.Add(record[itemAt]); break;
        case ReplyTake::Status: array.Add(record[itemAt + 1]); break;
        case ReplyTake::Count: array.Add(record[2]); break;
        case ReplyTake::Byte:
            if (e.at < length) array.Add(record[e.at]);
            break;
        case ReplyTake::Value:
            if (e.at + 1 < length) array.Add(WordAt(record, e.at));
            break;
        case ReplyTake::Bytes:
            for (int i = e.at; i < length; ++i) array.Add(record[i]);
            break;
        case ReplyTake::Values:
            // Reads pairs and drops an odd last byte: with length 10 and a start at 5, the words
            // at 5 and 7 are added and the byte at 9 is left.
            for (int i = e.at; i + 1 < length; i += 2) array.Add(WordAt(record, i));
            break;
        case ReplyTake::Entries:
            // Each entry is a word and a byte, so 3 bytes become 2 array values.
            for (int i = e.at; i + 2 < length; i += 3) {
                array.Add(WordAt(record, i));
                array.Add(record[i + 2]);
            }
            break;
        case ReplyTake::Zero: array.Add(0); break;
        case ReplyTake::Result:
            if (shape.resultAt + 1 < length) array.Add(WordAt(record, shape.resultAt));
            break;
        }
    }
}

int CReplyReceiver::ReceiveRecord(const ReplyShape& shape, const CByteArray& payload, int pos) {
    const int remaining = payload.GetSize() - pos;
    int length = shape.least;
    if (shape.form == ReplyForm::Fixed) {
        // Too short to decode; the returned length then steps past the end of the payload.
        if (remaining < length) return length;
    } else {
        if (remaining < 3) return kEndOfWalk;
        // The count leaves out the code and itself: 6 means 9 bytes. A count of 1 gives 4, below
        // the header's 5, and the record is stepped over undecoded.
        length = payload[pos + 2] + 3;
        // A count below 2 leaves no room for item and status: they would be read from
        // the bytes of the next record.
        if (length < kCountedHeader || remaining < std::max(length, shape.least)) return length;
    }
    const BYTE* record = payload.GetData() + pos;
    const BYTE status = record[shape.form == ReplyForm::Fixed ? 3 : 4];
    // A write answer's result must lie inside its own record.
    if (!shape.tracedOnly && !shape.silentAnswers && status == kStatusWriteAnswer && length < shape.resultAt + 2)
        return length;

    // Tracing precedes the branches, so a tail dropped below is still traced. It takes the whole
    // payload, not just this record.
    TraceReply(shape.label, payload);
    if (shape.tracedOnly) return length;

    // A last part with no reply open is the tail of a reply whose start was lost (a line
    // that dropped, a log-on in between): posted, it would pass for a whole reply.
    const bool lastAlone = status == kStatusLastPart && shape.parts && !m_assembly;
    if (lastAlone && !shape.parts->lastAloneIsWhole) return length;
    // A shape may judge a first part by its content: when opens says no, the record is posted at
    // once as a whole reply.
    const bool firstThatOpensNothing = status == kStatusFirstPart && shape.parts && !m_assembly &&
                                       shape.parts->opens && !shape.parts->opens(record, length);
    if (status == kStatusData || lastAlone || firstThatOpensNothing) {
        auto array = std::make_unique<CReplyArray>();
        if (shape.decode) {
            // Item and status are placed first, so a custom decode that appends starts at index 2.
            Fill(*array, shape, reply::List(reply::Item, reply::Status), record, length);
            shape.decode(*array, record, length);
        } else {
            Fill(*array, shape, shape.data, record, length);
        }
        Post(WM_PROTOCOL_REPLY, 0, std::move(array));
    } else if (IsRefusalStatus(status)) {
        Post(WM_PROTOCOL_REPLY, status, nullptr);
    } else if (status == kStatusWriteAnswer) {
        if (!shape.silentAnswers) PostWriteAnswer(shape, record, length);
    } else if (shape.splitAnswers && (status == kOperationSplitPart || status == kOperationSplitLast)) {
        // The earlier range test for results looks at kStatusWriteAnswer alone, so the split
        // statuses need their own before the result is read.
        if (shape.resultAt + 1 < length) PostWriteAnswer(shape, record, length);
    } else if (shape.parts && (status == kStatusFirstPart || status == kStatusLastPart)) {
        ReceivePart(shape, record, length, status);
    } else {
        OnOtherStatus(shape, payload, record, length, status);
    }
    return length;
}

void CReplyReceiver::PostWriteAnswer(const ReplyShape& shape, const BYTE* record, int length) {
    // A zero result means accepted: 00 00 posts a bare acknowledgement, while 00 03 posts
    // kWriteRefused with the answer fields.
    if (WordAt(record, shape.resultAt) == 0) {
        Post(WM_PROTOCOL_WRITE_ACK, 0, nullptr);
        return;
    }
    auto array = std::make_unique<CReplyArray>();
    Fill(*array, shape, shape.answer, record, length);
    Post(WM_PROTOCOL_WRITE_ACK, kWriteRefused, std::move(array));
}

void CReplyReceiver::ReceivePart(const ReplyShape& shape, const BYTE* record, int length, BYTE status) {
    if (!m_assembly) {
        // Only a first part opens an assembly (a last part alone is a whole reply).
        m_assembly = std::make_unique<CReplyArray>();
        m_assemblyCode = shape.code;
        // The layout is chosen once, from the opening part, and kept in m_assemblyParts so that
        // later parts of this reply are read the same way.
        const ReplyParts* chosen = shape.parts->chosen ? shape.parts->chosen(record, length) : nullptr;
        m_assemblyParts = chosen ? chosen : shape.parts;
        Fill(*m_assembly, shape, m_assemblyParts->first, record, length);
        return;
    }
    // A part of another reply than the one open belongs to no assembly: dropped.
    if (m_assemblyCode != shape.code) return;
    // With a reply already open, the first-part status marks a further part, not a new beginning.
    if (status == kStatusFirstPart) {
        Fill(*m_assembly, shape, m_assemblyParts->more, record, length);
        return;
    }
    Fill(*m_assembly, shape, m_assemblyParts->last, record, length);
    // Moved out before the reset, which would otherwise destroy the array about to be posted.
    std::unique_ptr<CReplyArray> whole = std::move(m_assembly);
    ResetAssembly();
    Post(WM_PROTOCOL_REPLY, 0, std::move(whole));
}
