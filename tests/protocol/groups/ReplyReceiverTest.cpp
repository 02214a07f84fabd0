/*
 * Checks how a table-driven reply receiver turns raw records into posted window messages, trace
 * lines and copies for a monitor. A small receiver with reply shapes of its own is set into the
 * engine for codes with the high byte 0x21. Tests hand it records, compare the returned length,
 * and drain the posted messages before they read the window or the trace. Parts of a long reply
 * stay with the receiver between calls, so the order of records matters there. The monitor tests
 * run under a paused clock and take any advance of it as a forbidden wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "PausedClock.h"
#include "SocketWindow.h"
#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"
#include "dialogs/TraceDlg.h"
#include "groups/ReplyMonitor.h"
#include "groups/ReplyReceiver.h"

namespace {
using Bytes = std::vector<BYTE>;

namespace r = reply;

// Parts: the first gives item, status, the 16-bit value at 5 and the bytes from 7;
// a middle part its bytes from 5, the last its bytes from 7.
constexpr ReplyParts kParts{r::List(r::Item, r::Status, r::Value(5), r::Bytes(7)), r::List(r::Bytes(5)), r::List(r::Bytes(7))};

// The byte at 5 picks how the rest is read: 1 as 16-bit values, else as bytes.
void DecodeBySelector(CReplyArray& array, const BYTE* record, int length) {
    // A record without the byte at 5 has no selector, so nothing is added.
    if (length < 6) return;
    array.Add(record[5]);
    // The selector itself is already in the array, so reading starts at 6. After 01 the bytes 12
    // 34 56 78 give 0x1234 and 0x5678; after 02 the bytes 12 34 give 0x12 and 0x34. A lone last
    // byte in 16-bit mode becomes 0, because reading its partner would run past the record.
    for (int i = 6; i < length; i += record[5] == 1 ? 2 : 1)
        array.Add(record[5] == 1 ? (i + 1 < length ? DWORD(record[i] << 8 | record[i + 1]) : 0) : record[i]);
}

// A receiver of test shapes, for codes of its own.
constexpr ReplyShape kShapes[] = {
    {.code = 0x2102, .label = "TEST RECEIVE"},
    {.code = 0x2104, .label = "WIDE RECEIVE", .resultAt = 7, .answer = r::List(r::Item, r::Status, r::Byte(5), r::Byte(6), r::Result)},
    {.code = 0x2110, .label = "PARTS RECEIVE", .least = 7, .data = kParts.first, .parts = &kParts},
    {.code = 0x2112, .label = "OTHER PARTS RECEIVE", .least = 7, .data = kParts.first, .parts = &kParts},
    {.code = 0x2114, .label = "TRACED RECEIVE", .least = 9, .tracedOnly = true},
    {.code = 0x2116, .label = "FIXED RECEIVE", .form = ReplyForm::Fixed, .least = 8,
     .data = r::List(r::Item, r::Status, r::Value(4), r::Byte(6), r::Byte(7)), .resultAt = 6,
     .answer = r::List(r::Item, r::Status, r::Value(4), r::Result)},
    {.code = 0x2118, .label = "DECODED RECEIVE", .decode = DecodeBySelector},
};

// Adds only the table: ReceiveFrom looks the code up in kShapes and does the reading, posting and
// tracing.
class TestReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;
    int Receive(WORD code, const CByteArray& payload, int pos) override {
        return ReceiveFrom(kShapes, code, payload, pos);
    }
};

// Messages and trace lines pile up over a test, since the two getters drain but do not clear. A
// test with several cases therefore clears the window's list itself.
struct ReplyReceiverFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        host.Engine().SetReceiver(0x21, std::make_unique<TestReceiver>(&host.app, &host.mainWnd));
    }
    // Takes the code from the two bytes at pos, high byte first, and goes straight to the
    // receiver. Just one record is read; walking a payload with several is left to
    // DispatchReplies. The payload must hold at least two bytes from pos on.
    int Receive(const Bytes& payload, int pos = 0) {
        return host.Engine().GetReceiver(0x21)->Receive(WORD(payload[size_t(pos)] << 8 | payload[size_t(pos) + 1]),
                                                        CByteArray(payload), pos);
    }
    std::vector<PostedMessage> Messages() {
        EXPECT_TRUE(DrainPosted());
        return host.mainWnd.messages;
    }
    std::vector<CString> TraceLines() {
        EXPECT_TRUE(DrainPosted());
        return host.Engine().GetTraceDlg()->GetLines();
    }
    ProtocolTestHost host;
};
}  // namespace

// The byte at 4 is the status. With 0 the fields are posted as an array; 3 and 5 are posted as
// wParam without an array; 0x10 marks a write answer. Its 16-bit result decides further: 0 posts a
// bare acknowledgement, another value posts wParam 18 with the array. In the wide shape the result
// stands at 7, so 12 34 there ends the array as 0x1234.
TEST_F(ReplyReceiverFixture, StatusDecidesWhatIsPosted) {
    const struct {
        const char* name;
        Bytes record;
        UINT message;
        WPARAM wParam;
        std::vector<DWORD> values;
    } cases[] = {
        {"data", {0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}, WM_PROTOCOL_REPLY, 0, {7, 0, 0xAA, 0xBB}},
        {"refusal 3", {0x21, 0x02, 0x04, 0x07, 0x03, 0x00, 0x00}, WM_PROTOCOL_REPLY, 3, {}},
        {"refusal 5", {0x21, 0x02, 0x04, 0x07, 0x05, 0x00, 0x00}, WM_PROTOCOL_REPLY, 5, {}},
        {"write answer 0", {0x21, 0x02, 0x04, 0x07, 0x10, 0x00, 0x00}, WM_PROTOCOL_WRITE_ACK, 0, {}},
        {"write answer 1", {0x21, 0x02, 0x04, 0x07, 0x10, 0x00, 0x01}, WM_PROTOCOL_WRITE_ACK, 18, {7, 0x10, 1}},
        {"write answer after fields", {0x21, 0x04, 0x06, 0x07, 0x10, 0x11, 0x22, 0x12, 0x34}, WM_PROTOCOL_WRITE_ACK,
         18, {7, 0x10, 0x11, 0x22, 0x1234}},
    };
    for (const auto& c : cases) {
        host.mainWnd.messages.clear();
        // The count byte at 2 covers what follows it, so a record is count + 3 bytes long: 4 gives
        // 7, and 6 gives 9.
        EXPECT_EQ(Receive(c.record), int(c.record.size())) << c.name;
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, c.message) << c.name;
        EXPECT_EQ(messages[0].wParam, c.wParam) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name;
        // lParam carries the array, so it must be 0 exactly when no values are expected.
        EXPECT_EQ(messages[0].lParam != 0, !c.values.empty()) << c.name;
    }
}

TEST_F(ReplyReceiverFixture, RecordsThatCannotBeReadWholeAreSkippedSilently) {
    // The returned length comes from the count even if the bytes are not there: count 9 gives 12
    // for a payload of six. A fixed record has no count and returns its least length, 8, for the
    // seven bytes that came. In the wide write answer, count 5 ends the record after byte 7, while
    // the result needs bytes 7 and 8.
    const struct {
        const char* name;
        Bytes payload;
        int used;
    } cases[] = {
        {"count past the payload", {0x21, 0x02, 0x09, 0x07, 0x00, 0xAA}, 12},
        {"short count needs seven bytes", {0x21, 0x02, 0x02, 0x07, 0x00, 0x01}, 5},
        // The result would lie past the record's own end, in the next byte.
        {"write answer too short for its result", {0x21, 0x02, 0x03, 0x07, 0x10, 0x00, 0x99}, 6},
        {"wide write answer too short", {0x21, 0x04, 0x05, 0x07, 0x10, 0x00, 0x00, 0x00, 0x01}, 8},
        {"unknown status", {0x21, 0x02, 0x04, 0x07, 0x07, 0x00, 0x00}, 7},
        // Item and status would be the next record's bytes.
        {"count 1", {0x21, 0x02, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00}, 4},
        {"count 0", {0x21, 0x02, 0x00, 0x21, 0x02, 0x04, 0x07, 0x00}, 3},
        {"fixed record cut short", {0x21, 0x16, 0x07, 0x00, 0x00, 0x01, 0x02}, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(Receive(c.payload), c.used) << c.name;
    // One check after the loop is enough, because a message from any of the cases would still be
    // in the list.
    EXPECT_TRUE(Messages().empty());
    // With the code alone there is no count to step over, so the walk must end. The next line gets
    // the same result from 0x2106, a code the table does not hold.
    EXPECT_EQ(Receive({0x21, 0x02}), kEndOfWalk);
    EXPECT_EQ(Receive({0x21, 0x06, 0x04, 0x07, 0x00, 0x00, 0x00}), kEndOfWalk);
}

TEST_F(ReplyReceiverFixture, TwoRecordsInOnePayloadEachTraceTheWholePayload) {
    // The first record is 4 + 3 = 7 bytes long, so the second starts at index 7. Its status 3
    // makes it a refusal.
    const Bytes payload{0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB, 0x21, 0x02, 0x04, 0x08, 0x03, 0xCC, 0xDD};
    host.Engine().DispatchReplies(CByteArray(payload));
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{7, 0, 0xAA, 0xBB}));
    EXPECT_EQ(messages[1].wParam, 3u);
    const CString bytesLine = "21  02  04  07  00  aa  bb  21  02  04  08  03  cc  dd  ";
    EXPECT_EQ(TraceLines(), (std::vector<CString>{"[PROGRAM Number TEST RECEIVE]<<", bytesLine,
                                                  "[PROGRAM Number TEST RECEIVE]<<", bytesLine}));
}

TEST_F(ReplyReceiverFixture, ThirtyBytePayloadTracesTwoFullLinesAndAnEmptyOne) {
    // Count 27 and the three bytes before it make 30, exactly two trace lines of 15 bytes. The
    // rest after the last full line is written even when it is empty, which gives the fourth line.
    Bytes payload{0x21, 0x02, 27, 0x07, 0x00};
    for (int i = 0; i < 25; ++i) payload.push_back(BYTE(i));
    ASSERT_EQ(payload.size(), 30u);
    EXPECT_EQ(Receive(payload), 30);
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "21  02  1b  07  00  00  01  02  03  04  05  06  07  08  09  ");
    // Each byte takes four characters, two digits and two spaces, so 15 bytes make 60.
    EXPECT_EQ(lines[2].GetLength(), 60);
    EXPECT_EQ(lines[3], "");
}

// Leading zeros must stay: 20 04 without them would read 204, and the monitor could not split the
// text into bytes again.
TEST(ReplyMonitorText, EveryByteIsTwoLowerCaseHexDigits) {
    const struct {
        Bytes payload;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x00}, "00"},
        {{0x20, 0x04}, "2004"},
        {{0x0F, 0xA0, 0xFF, 0x9B}, "0fa0ff9b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyMonitorText(CByteArray(c.payload)), CString(c.text)) << c.text;
}

// Covers both moments at which the window can vanish: before the array is posted, and while the
// message is still in the queue. The record counts as used in both cases, so the length returned
// is 7.
TEST_F(ReplyReceiverFixture, ArrayForAWindowThatIsGoneIsFreed) {
    // The sanitizer's leak check sees an array that nobody frees.
    host.mainWnd.DestroyHandle();
    EXPECT_EQ(Receive({0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}), 7);
    host.mainWnd.CreateHandle();
    auto receiver = std::make_unique<TestReceiver>(&host.app, &host.mainWnd);
    EXPECT_EQ(receiver->Receive(0x2102, CByteArray{0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}, 0), 7);
    host.mainWnd.DestroyHandle();  // queued, never handled
    EXPECT_TRUE(DrainPosted());
    EXPECT_TRUE(host.mainWnd.messages.empty());
}

// ---- the copies to the monitor: sent by a sender of their own, never waited for ----

namespace {
// A reply of its own for each number, and its copy as the monitor reads it.
Bytes NumberedReply(int number) { return {0x21, 0x02, 0x04, 0x07, 0x00, BYTE(number >> 8), BYTE(number)}; }
// The closing zero character is part of what the monitor receives, so it belongs to the text
// compared.
std::string CopyOf(const Bytes& payload) { return ReplyMonitorText(CByteArray(payload)).str() + '\0'; }
}  // namespace

TEST_F(ReplyReceiverFixture, AMonitorThatAnswersLateGetsEveryCopyInOrderAndTheReceiverNeverWaits) {
    PausedClock clock;
    SocketWindow monitor("VARO OMS");
    ASSERT_TRUE(monitor.Listening());
    monitor.Run(1000);
    std::vector<std::string> copies;
    const std::int64_t start = clock.NowMs();
    for (int i = 0; i < 12; ++i) {
        Receive(NumberedReply(i));
        copies.push_back(CopyOf(NumberedReply(i)));
    }
    // Measured before AwaitCopies, so that only the receiver's own calls lie between the two
    // readings.
    ASSERT_EQ(clock.NowMs() - start, 0) << "the receiver waited for the monitor";
    ASSERT_TRUE(monitor.AwaitCopies(copies.size())) << monitor.Copies().size() << " of " << copies.size() << " copies came";
    EXPECT_EQ(monitor.Copies(), copies);
    // The copies come on top of the normal posting: the main window still gets one message for
    // each reply.
    EXPECT_EQ(Messages().size(), copies.size());
}

TEST_F(ReplyReceiverFixture, AStoppedMonitorGetsTheCopiesKeptForItOnceItRunsAgain) {
    PausedClock clock;
    SocketWindow monitor("VARO OMS");  // takes no connection until it runs
    ASSERT_TRUE(monitor.Listening());
    std::vector<std::string> copies;
    const std::int64_t start = clock.NowMs();
    // The count must stay within the queue's bound, or some copies would be dropped and the lists
    // would differ.
    for (int i = 0; i < 40; ++i) {
        Receive(NumberedReply(i));
        copies.push_back(CopyOf(NumberedReply(i)));
    }
    ASSERT_EQ(clock.NowMs() - start, 0) << "the receiver waited for the stopped monitor";
    monitor.Run();
    ASSERT_TRUE(monitor.AwaitCopies(copies.size())) << monitor.Copies().size() << " of " << copies.size() << " copies came";
    EXPECT_EQ(monitor.Copies(), copies);
}

TEST_F(ReplyReceiverFixture, AMonitorStartedAgainBesideAStoppedOneGetsTheCopies) {
    PausedClock clock;
    SocketWindow stopped("VARO OMS");
    ASSERT_TRUE(stopped.Listening());
    Receive(NumberedReply(0));
    // It took the copy and stopped before answering.
    EXPECT_EQ(stopped.TakeUnanswered(), CopyOf(NumberedReply(0)));

    // Both windows carry the same title and the stopped one still exists, so a sender that held on
    // to the first would never deliver here.
    SocketWindow again("VARO OMS");
    ASSERT_TRUE(again.Listening());
    again.Run();
    std::vector<std::string> copies;
    // Starts at 1 because reply 0 went to the stopped monitor; the comparison below also shows
    // that it is not sent a second time.
    for (int i = 1; i < 5; ++i) {
        Receive(NumberedReply(i));
        copies.push_back(CopyOf(NumberedReply(i)));
    }
    ASSERT_TRUE(again.AwaitCopies(copies.size())) << "the monitor started again got " << again.Copies().size()
                                                  << " of " << copies.size() << " copies";
    EXPECT_EQ(again.Copies(), copies);
}

TEST_F(ReplyReceiverFixture, CopiesPastTheBoundAreDroppedAndTheTraceSaysOnceHowMany) {
    PausedClock clock;
    SocketWindow monitor("VARO OMS");
    ASSERT_TRUE(monitor.Listening());
    std::vector<std::string> kept;
    const std::int64_t start = clock.NowMs();
    Receive(NumberedReply(0));
    kept.push_back(CopyOf(NumberedReply(0)));
    // That copy is out of the queue, with the monitor; the queue then holds its bound.
    ASSERT_TRUE(monitor.AwaitWaitingConnection()) << "the first copy never reached the monitor";
    // Replies 1 to bound fill the queue and the next three find it full. The newest copies are the
    // ones lost; those already queued keep their place and order.
    const int bound = int(kReplyMonitorQueueBound), dropped = 3;
    for (int i = 1; i <= bound + dropped; ++i) {
        Receive(NumberedReply(i));
        if (i <= bound) kept.push_back(CopyOf(NumberedReply(i)));
    }
    ASSERT_EQ(clock.NowMs() - start, 0) << "the receiver waited for the stopped monitor";
    monitor.Run();
    ASSERT_TRUE(monitor.AwaitCopies(kept.size())) << monitor.Copies().size() << " of " << kept.size() << " copies came";
    // The next copy after the run of drops is queued again, and the trace counts the run.
    const Bytes next = NumberedReply(bound + dropped + 1);
    Receive(next);
    kept.push_back(CopyOf(next));
    ASSERT_TRUE(monitor.AwaitCopies(kept.size()));
    EXPECT_EQ(monitor.Copies(), kept);

    // The last reply traces two lines, its label and its seven bytes, so the count of dropped
    // copies stands third from the end.
    const std::vector<CString> lines = TraceLines();
    const CString said = "3 copies to the monitor \"VARO OMS\" were dropped: it did not take them in time.";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const CString& l) { return l.Find("dropped") >= 0; }), 1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], said) << "the count is said before the reply whose copy was queued again";
}

TEST_F(ReplyReceiverFixture, AStoppedMonitorHoldsUpNoEnd) {
    PausedClock clock;
    SocketWindow monitor("VARO OMS");
    ASSERT_TRUE(monitor.Listening());
    for (int i = 0; i < 3; ++i) Receive(NumberedReply(i));
    ASSERT_TRUE(monitor.AwaitWaitingConnection()) << "the first copy never reached the monitor";
    // An end that waited for the monitor would be let go when it runs, which a guard does
    // after minutes.
    std::mutex mutex;
    std::condition_variable cv;
    bool ended = false, fired = false;
    // The guard turns a hang into a failure: if the engine has not ended in time, it lets the
    // monitor run and sets fired. Nothing between here and the join may leave the test early,
    // because destroying a joinable std::thread terminates the program.
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        // The predicate is checked before waiting, so an end that came before the guard got the
        // lock is not missed.
        if (cv.wait_for(lock, std::chrono::minutes(2), [&] { return ended; })) return;
        fired = true;
        monitor.Run();
    });
    const std::int64_t start = clock.NowMs();
    // The engine ends with one copy unanswered and two queued.
    CProtocolEngine::DestroyInstance();
    // Read before the guard is joined, so it covers the engine's end alone.
    const std::int64_t took = clock.NowMs() - start;
    {
        std::lock_guard lock(mutex);
        ended = true;
    }
    cv.notify_all();
    // After the join the guard can no longer write fired, so it is read below without the lock.
    guard.join();
    EXPECT_FALSE(fired) << "the end waited for the stopped monitor";
    EXPECT_EQ(took, 0);
}

TEST_F(ReplyReceiverFixture, RowsDescribeFixedRecordsDecodersAndTracedOnlyCodes) {
    // A fixed record has no count: item stands at 2, status at 3 and the value at 4. The refused
    // write reads its result from bytes 6 and 7, so 00 02 gives 2. For the decoded shape, item and
    // status are put in front of what the decoder adds. A traced-only code posts nothing, not even
    // for a write answer.
    const struct {
        const char* name;
        Bytes record;
        UINT message;  // 0: nothing posted
        WPARAM wParam;
        std::vector<DWORD> values;
    } cases[] = {
        {"fixed data", {0x21, 0x16, 0x07, 0x00, 0x12, 0x34, 0x05, 0x06}, WM_PROTOCOL_REPLY, 0, {7, 0, 0x1234, 5, 6}},
        {"fixed refused write", {0x21, 0x16, 0x07, 0x10, 0x12, 0x34, 0x00, 0x02}, WM_PROTOCOL_WRITE_ACK, 18,
         {7, 0x10, 0x1234, 2}},
        {"fixed refusal", {0x21, 0x16, 0x07, 0x04, 0x00, 0x00, 0x00, 0x00}, WM_PROTOCOL_REPLY, 4, {}},
        {"decoder reads values", {0x21, 0x18, 0x07, 0x07, 0x00, 0x01, 0x12, 0x34, 0x56, 0x78}, WM_PROTOCOL_REPLY, 0,
         {7, 0, 1, 0x1234, 0x5678}},
        {"decoder reads bytes", {0x21, 0x18, 0x05, 0x07, 0x00, 0x02, 0x12, 0x34}, WM_PROTOCOL_REPLY, 0,
         {7, 0, 2, 0x12, 0x34}},
        {"traced only", {0x21, 0x14, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x04}, 0, 0, {}},
        {"traced only write answer", {0x21, 0x14, 0x06, 0x07, 0x10, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        host.mainWnd.messages.clear();
        // Clears the trace for each case, or the lines of an earlier one would satisfy the check
        // that this one is traced.
        host.Engine().GetTraceDlg()->OnClear();
        EXPECT_EQ(Receive(c.record), int(c.record.size())) << c.name;
        auto messages = Messages();
        auto lines = TraceLines();
        ASSERT_FALSE(lines.empty()) << c.name << ": every one of these is traced";
        if (c.message == 0) {
            EXPECT_TRUE(messages.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, c.message) << c.name;
        EXPECT_EQ(messages[0].wParam, c.wParam) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name;
    }
}

TEST_F(ReplyReceiverFixture, ReplyInPartsIsPostedOnceWhole) {
    // The first and the middle part both carry status 1; an open assembly is what makes the second
    // one a middle part, read from byte 5. Status 0x0F closes the reply, and the last part is read
    // from byte 7, so its bytes 00 03 do not appear in the array.
    const Bytes first{0x21, 0x10, 0x06, 0x07, 0x01, 0x00, 0x03, 0xA1, 0xA2};
    const Bytes middle{0x21, 0x10, 0x04, 0x07, 0x01, 0xB1, 0xB2};
    const Bytes last{0x21, 0x10, 0x06, 0x07, 0x0F, 0x00, 0x03, 0xC1, 0xC2};
    const Bytes otherCode{0x21, 0x12, 0x04, 0x07, 0x01, 0xEE, 0xEE};
    const Bytes whole{0x21, 0x02, 0x04, 0x09, 0x00, 0xAA, 0xBB};
    for (const Bytes& record : {first, middle, otherCode, whole, last}) Receive(record);
    auto messages = Messages();
    // The whole reply of another code is posted on its own; the part of another code
    // belongs to no open assembly and is dropped.
    ASSERT_EQ(messages.size(), 2u);
    // The whole reply comes first although it arrived after the first part, since an assembly is
    // posted only when its last part is in.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{9, 0, 0xAA, 0xBB}));
    EXPECT_EQ(messages[1].message, WM_PROTOCOL_REPLY);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{7, 1, 3, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2}));
    EXPECT_FALSE(host.Engine().GetReceiver(0x21)->IsAssembling());

    // A last part with none open is the tail of a reply whose start was lost: dropped,
    // and the next reply in parts is assembled whole.
    host.mainWnd.messages.clear();
    Receive(last);
    EXPECT_TRUE(Messages().empty()) << "the tail of a lost reply was posted as a whole one";
    EXPECT_FALSE(host.Engine().GetReceiver(0x21)->IsAssembling());
    for (const Bytes& record : {first, last}) Receive(record);
    messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The posted status is 1, taken from the first part, not the 0x0F of the last.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{7, 1, 3, 0xA1, 0xA2, 0xC1, 0xC2}));

    // A refusal between the parts leaves the assembly as it was.
    host.mainWnd.messages.clear();
    // The refusal has the code of the open assembly and is still posted at once, ahead of the
    // reply whose parts surround it.
    for (const Bytes& record : {first, Bytes{0x21, 0x10, 0x04, 0x07, 0x03, 0x00, 0x00}, last}) Receive(record);
    messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].wParam, 3u);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{7, 1, 3, 0xA1, 0xA2, 0xC1, 0xC2}));
}

TEST_F(ReplyReceiverFixture, AssemblyCutOffByTheLineOrALogOnNeverAbsorbsTheNextReply) {
    auto link = std::make_unique<FakeLink>();
    host.Engine().GetLinkManager().SetLink(kLinkLan, std::move(link));
    CByteArray keys{1, 2, 3, 4};
    const struct {
        const char* name;
        std::function<void()> cut;
    } cases[] = {
        {"link closed", [&] { host.Engine().GetLinkManager().Close(kLinkLan); }},
        {"log-on starts", [&] { host.protocol.LogOnReq(keys); }},
    };
    const Bytes first{0x21, 0x10, 0x06, 0x07, 0x01, 0x00, 0x03, 0xA1, 0xA2};
    // Item 8 differs from the first part's 7. Had the assembly survived the cut, this record would
    // complete it, and an array of item 7 with foreign bytes would be posted.
    const Bytes last{0x21, 0x10, 0x06, 0x08, 0x0F, 0x00, 0x04, 0xC1, 0xC2};
    for (const auto& c : cases) {
        host.mainWnd.messages.clear();
        Receive(first);
        ASSERT_TRUE(host.Engine().GetReceiver(0x21)->IsAssembling()) << c.name;
        c.cut();
        // Checked before another record arrives, so it is the cut itself that ends the assembly
        // and not the next reply.
        EXPECT_FALSE(host.Engine().GetReceiver(0x21)->IsAssembling()) << c.name;
        // The cut reply's tail is dropped; the next reply arrives on its own.
        Receive(last);
        Receive(Bytes{0x21, 0x02, 0x04, 0x09, 0x00, 0xAA, 0xBB});
        auto messages = Messages();
        // Only replies are counted, because the cut may leave other messages in the window's list.
        std::vector<PostedMessage> replies;
        for (const auto& m : messages)
            if (m.message == WM_PROTOCOL_REPLY) replies.push_back(m);
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(replies[0].Values(), (std::vector<DWORD>{9, 0, 0xAA, 0xBB})) << c.name;
    }
}
