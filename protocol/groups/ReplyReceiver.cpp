#include "ReplyReceiver.h"

#include <map>
#include <mutex>

#include "core/WinApp.h"
#include "core/WindowDirectory.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"

namespace {
constexpr const char* kMonitorTitle = "VARO OMS";
constexpr DWORD kMonitorCopyData = 2001;
// The monitor belongs to another program; a hung one must not hold the receiving thread.
constexpr int kMonitorTimeoutMs = 250;

std::mutex g_registryMutex;
std::map<BYTE, ReplyReceiverFactory>& Registry() {
    static std::map<BYTE, ReplyReceiverFactory> registry;
    return registry;
}
}  // namespace

bool RegisterReplyReceiver(BYTE group, ReplyReceiverFactory factory) {
    std::lock_guard lock(g_registryMutex);
    Registry()[group] = factory;
    return true;
}

std::unique_ptr<CReplyReceiver> CreateReplyReceiver(BYTE group, CWinApp* app, CWnd* mainWnd) {
    ReplyReceiverFactory factory = nullptr;
    {
        std::lock_guard lock(g_registryMutex);
        auto it = Registry().find(group);
        if (it != Registry().end()) factory = it->second;
    }
    return factory ? factory(app, mainWnd) : nullptr;
}

CString ReplyMonitorText(const CByteArray& payload) {
    CString text;
    for (BYTE b : payload) text.AppendFormat("%02x", b);
    return text;
}

void CopyReplyToMonitor(const CByteArray& payload) {
    CString text = ReplyMonitorText(payload);
    platform::SendCopyData(kMonitorTitle, kMonitorCopyData, text.c_str(), DWORD(text.GetLength() + 1), nullptr,
                           kMonitorTimeoutMs);
}

CReplyReceiver::CReplyReceiver(CWinApp* app, CWnd* mainWnd)
    : m_pApp(app), m_hMainWnd(mainWnd ? mainWnd->GetSafeHwnd() : nullptr) {}

void CReplyReceiver::TraceReply(CString label, const CByteArray& payload) {
    CopyReplyToMonitor(payload);
    TraceReplyLines(label, payload);
}

void CReplyReceiver::Post(UINT message, WPARAM wParam, std::unique_ptr<CReplyArray> array) const {
    if (array) PostOwnedMessage(m_hMainWnd, message, wParam, std::move(array));
    else ::PostMessage(m_hMainWnd, message, wParam, 0);
}

const ReplyShape* CReplyReceiver::FindShape(std::span<const ReplyShape> shapes, WORD code) {
    for (const ReplyShape& s : shapes)
        if (s.code == code) return &s;
    return nullptr;
}

void CReplyReceiver::OnOtherStatus(const ReplyShape&, const CByteArray&, const BYTE*, int, BYTE) {}

int CReplyReceiver::ReceiveRecord(const ReplyShape& shape, const CByteArray& payload, int pos) {
    const int remaining = payload.GetSize() - pos;
    if (remaining < 3) return kEndOfWalk;
    const int n = payload[pos + 2];
    const int length = n + 3;
    // Short counts still need the item, status and a result's room in the payload.
    if (remaining < length || (n < 4 && remaining < 7)) return length;
    const BYTE* record = payload.GetData() + pos;
    const BYTE status = record[4];
    // A write answer's result must lie inside its own record.
    if (status == kStatusWriteAnswer && length < shape.resultOffset + 2) return length;

    TraceReply(shape.label, payload);

    if (status == kStatusData) {
        auto array = std::make_unique<CReplyArray>();
        array->AddByte(0, record[3]);
        array->AddByte(1, status);
        if (shape.decodeData) {
            shape.decodeData(*array, record, length);
        } else {
            for (int i = 5; i < length; ++i) array->Add(record[i]);
        }
        Post(WM_PROTOCOL_REPLY, 0, std::move(array));
    } else if (IsRefusalStatus(status)) {
        Post(WM_PROTOCOL_REPLY, status, nullptr);
    } else if (status == kStatusWriteAnswer) {
        const int at = shape.resultOffset;
        const WORD result = WORD(record[at] << 8 | record[at + 1]);
        if (result == 0) {
            Post(WM_PROTOCOL_WRITE_ACK, 0, nullptr);
        } else {
            auto array = std::make_unique<CReplyArray>();
            array->AddByte(0, record[3]);
            array->AddByte(1, status);
            for (int i = 5; i < at; ++i) array->Add(record[i]);
            array->Add(result);
            Post(WM_PROTOCOL_WRITE_ACK, kWriteRefused, std::move(array));
        }
    } else {
        OnOtherStatus(shape, payload, record, length, status);
    }
    return length;
}
