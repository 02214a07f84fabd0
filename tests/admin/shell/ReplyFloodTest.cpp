// Caldra logged on to the simulated system, which sends 20,000 replies as fast as the
// LAN takes them: a chain of data replies that a page waits for, many times the messages
// one receive can bring, with records no request asked for among them. None is lost or
// handled twice, what waits to be handled stays within what one receive brings, the main
// window still takes an event posted in the middle of the flood, and the trace window
// holds every line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "admin/CaldraSessionFixture.h"
#include "engine/PacketTrace.h"
#include "dialogs/TraceDlg.h"
#include "link/LanSocket.h"
#include "ui/ScriptedDialogs.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr int kRecords = 20000;
// Every tenth record is one no request asked for (PGM 118's version 3 record, which is
// traced only), sent in the frame of the data reply before it.
constexpr bool IsUnsolicited(int record) { return record % 10 == 9; }
constexpr int kDataReplies = kRecords - kRecords / 10;
constexpr UINT WM_FLOOD_MARKER = WM_USER + 300;
// The flood is awaited as long as the dialogs' guard waits: the limit only stops a hang.
constexpr qint64 kHangGuardMs = platform::ScriptedDialogs::kStuckMs;

// A data reply of PGM 110 that carries its own number: item, status, then the number's
// high and low words and the low word's complement.
Bytes DataRecord(int number) {
    const WORD high = WORD(number >> 16), low = WORD(number), check = WORD(~low);
    return {0x22, 0x02, BYTE(number), 0x00, BYTE(high >> 8), BYTE(high), BYTE(low >> 8), BYTE(low),
            BYTE(check >> 8), BYTE(check)};
}
Bytes UnsolicitedRecord(int number) { return {0x22, 0x27, 0x06, BYTE(number), 0x00, 1, 2, 3, 4}; }

// The frames of the flood, in order: a data reply alone, or with the record after it.
std::vector<Bytes> FloodFrames() {
    std::vector<Bytes> frames;
    for (int record = 0; record < kRecords; ++record) {
        if (IsUnsolicited(record)) continue;
        Bytes frame = DataRecord(record);
        if (record + 1 < kRecords && IsUnsolicited(record + 1)) {
            const Bytes more = UnsolicitedRecord(record + 1);
            frame.insert(frame.end(), more.begin(), more.end());
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<DWORD> ExpectedReply(int record) {
    return {BYTE(record), 0, DWORD(record >> 16), DWORD(record & 0xFFFF), DWORD(~record & 0xFFFF)};
}

class ReplyFlood : public CaldraSessionFixture {
protected:
    ReplyFlood() : CaldraSessionFixture("VARO-L") {}
};

TEST_F(ReplyFlood, TwentyThousandRepliesAreEachHandledOnceWhileTheWindowStaysResponsive) {
    // The page waits for the chain as a page that has sent a long read does.
    RecordingCategoryWindow* window = OpenCategory(2, 110);
    ASSERT_NE(window, nullptr);
    RecordingPage* page = window->Page(110);
    ASSERT_NE(page, nullptr);
    app->Route().SetPage(app->Route().GetCategory(), 110);
    ASSERT_EQ(app->BeginRequest(), 1);
    app->AddPendingReplies(kDataReplies);
    CTraceDlg* trace = CProtocolEngine::Get()->GetTraceDlg();
    Drain();
    const size_t linesBefore = trace->GetLines().size();

    // An event for the main window, posted once a thousand replies were handled; what it
    // finds tells where in the flood it was handled.
    int repliesWhenMarkerRan = -1;
    frame->MapMessage(WM_FLOOD_MARKER, [&](WPARAM, LPARAM) -> LRESULT {
        repliesWhenMarkerRan = int(page->replies.size());
        return 0;
    });

    const std::vector<Bytes> frames = FloodFrames();
    std::atomic<size_t> framesSent{0};
    std::thread flood([&] {
        for (const Bytes& payload : frames) {
            server.SendPayload(payload);
            ++framesSent;
        }
    });

    bool markerPosted = false;
    int mostWaiting = 0;
    QElapsedTimer t;
    t.start();
    while (page->replies.size() < size_t(kDataReplies) && t.elapsed() < kHangGuardMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mostWaiting = std::max(mostWaiting, platform::PostedMessagesWaiting());
        if (!markerPosted && page->replies.size() >= 1000) {
            ::PostMessage(frame->GetSafeHwnd(), WM_FLOOD_MARKER, 0, 0);
            markerPosted = true;
        }
    }
    flood.join();
    Drain();

    ASSERT_EQ(page->replies.size(), size_t(kDataReplies)) << "replies were lost or came twice";
    int expectedRecord = 0;
    for (size_t i = 0; i < page->replies.size(); ++i, ++expectedRecord) {
        if (IsUnsolicited(expectedRecord)) ++expectedRecord;
        if (page->replies[i] != ExpectedReply(expectedRecord)) {
            ADD_FAILURE() << "reply " << i << " is not the one of record " << expectedRecord;
            break;
        }
    }
    // The chain's count closed the wait window with its last reply.
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());

    EXPECT_GE(repliesWhenMarkerRan, 1000) << "the event posted during the flood was never handled";
    EXPECT_LT(repliesWhenMarkerRan, kDataReplies) << "the flood held the main window to its end";
    // What waits for the window's thread is what one receive brings, whatever the flood's
    // length: each of its bytes makes at most one message (a reply or a trace line).
    EXPECT_LE(mostWaiting, CLanSocket::kReceiveBufferSize) << "messages piled up ahead of the window";

    // The trace window keeps every line until it is cleared: each record's lines, in order.
    std::vector<CString> expected;
    for (const Bytes& payload : frames) {
        const int records = payload.size() > 10 ? 2 : 1;
        for (int r = 0; r < records; ++r)
            for (CString& line : FormatReplyTrace(r == 0 ? "110 RECEIVE" : "118_V3 RECEIVE", CByteArray(payload)))
                expected.push_back(std::move(line));
    }
    const std::vector<CString> lines = trace->GetLines();
    ASSERT_EQ(lines.size() - linesBefore, expected.size()) << "the trace window lost or repeated lines";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin() + long(linesBefore)))
        << "the trace window's lines are not the flood's, in order";
}

}  // namespace
