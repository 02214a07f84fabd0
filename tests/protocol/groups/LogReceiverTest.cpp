/*
 * Feeds log-on, version and special-command replies to the engine and observes three outputs:
 * messages posted to the main window, lines in the trace dialog, and copies sent to a second
 * window that plays the monitor. The fixture publishes that window's title before each test and
 * withdraws it afterwards. All outputs are read only after the queue has been pumped or drained.
 * Version replies also overwrite a buffer that lives outside the fixture, so it is emptied in the
 * set-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/ProtocolTestHost.h"
#include "core/WindowDirectory.h"
#include "dialogs/TraceDlg.h"
#include "engine/MpbVersion.h"
#include "groups/ReplyReceiver.h"

namespace {
using Bytes = std::vector<BYTE>;

// The outside monitor, in this process: a window titled "VARO OMS".
class MonitorWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        if (message == WM_COPYDATA) {
            auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            dwData.push_back(cds->dwData);
            // Copies the bytes now, since WM_COPYDATA data is valid only while the message is
            // handled. The explicit size keeps the trailing NUL.
            texts.emplace_back(static_cast<const char*>(cds->lpData), cds->cbData);
        }
        return 1;
    }
    std::vector<std::uintptr_t> dwData;
    std::vector<std::string> texts;
};

// The copy of a payload as the monitor reads it, NUL included.
std::string CopyOf(const Bytes& payload) { return ReplyMonitorText(CByteArray(payload)).str() + '\0'; }

struct LogReceiverFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        SetMpbVersionBuffer(CByteArray());
        monitor.CreateHandle();
        ASSERT_TRUE(platform::PublishWindowTitle(&monitor, "VARO OMS"));
    }
    // Runs before the members are destroyed, so the title is withdrawn while the window object
    // still exists.
    void TearDown() override { platform::WithdrawWindowTitle(&monitor); }

    void Dispatch(const Bytes& payload) { host.Engine().DispatchReplies(CByteArray(payload)); }
    std::vector<CString> TraceLines() {
        // Trace lines can still be waiting in the queue, so it is drained before the dialog is
        // read.
        EXPECT_TRUE(DrainPosted());
        return host.Engine().GetTraceDlg()->GetLines();
    }

    ProtocolTestHost host;
    MonitorWnd monitor;
};
}  // namespace

// For most codes wParam is the two code bytes as one number, 20 04 giving 0x2004; the version
// reply posts wParam 0 instead. The special answer gives its count, its second data byte and those
// from the fifth on: count 6 with 9, 0, 7, 6, 0x55, 0x66 yields 6, 0, 0x55, 0x66.
TEST_F(LogReceiverFixture, EachReplyCodePostsItsMessageTracesItsLabelAndCopiesWhereDue) {
    const struct {
        Bytes payload;
        UINT message;
        WPARAM wParam;
        std::vector<DWORD> values;
        const char* label;
        bool monitored;
    } cases[] = {
        {{0x20, 0x04}, WM_PROTOCOL_LOGON_EVENT, 0x2004, {}, "LOG ON ACK RECEIVE", true},
        {{0x20, 0x05, 0x02}, WM_PROTOCOL_LOGON_EVENT, 0x2005, {2}, "LOG ON NACK RECEIVE", true},
        {{0x20, 0x07}, WM_PROTOCOL_LOGON_EVENT, 0x2007, {}, "LOG OFF ACK RECEIVE", true},
        {{0x20, 0x08}, WM_PROTOCOL_LOGON_EVENT, 0x2008, {}, "LOG ON NACK RECEIVE", false},
        {{0x20, 0x0A}, WM_PROTOCOL_LOGON_EVENT, 0x200A, {}, "LOG ON STATE RECEIVE", false},
        {{0x20, 0x0B}, WM_PROTOCOL_LOGON_EVENT, 0x200B, {}, "LOG OFF ACK RECEIVE", false},
        {{0x20, 0x14, 0x03, 'a', 'b', 'c'}, WM_PROTOCOL_REPLY, 0, {'a', 'b', 'c'}, "MPB VERSIION RECEIVE", true},
        {{0x20, 0x16, 0x04, 9, 8, 7, 6}, WM_PROTOCOL_LOGON_EVENT, 0x2016, {4, 8}, "Special CMD RECEIVE", false},
        {{0x20, 0x16, 0x06, 9, 0, 7, 6, 0x55, 0x66}, WM_PROTOCOL_LOGON_EVENT, 0x2016, {6, 0, 0x55, 0x66},
         "Special CMD RECEIVE", false},
    };
    std::vector<std::string> copies;
    for (const auto& c : cases) {
        host.mainWnd.messages.clear();
        // Window and trace are cleared for each case so that index 0 below belongs to it. The
        // monitor's list is left to grow and is compared once at the end.
        host.Engine().GetTraceDlg()->OnClear();
        Dispatch(c.payload);
        if (c.monitored) copies.push_back(CopyOf(c.payload));
        ASSERT_TRUE(PumpUntil([&] { return !host.mainWnd.messages.empty(); })) << c.label;
        ASSERT_EQ(host.mainWnd.messages.size(), 1u) << c.label;
        const PostedMessage& m = host.mainWnd.messages[0];
        EXPECT_EQ(m.message, c.message) << c.label;
        EXPECT_EQ(m.wParam, c.wParam) << c.label;
        EXPECT_EQ(m.Values(), c.values) << c.label;
        EXPECT_EQ(m.lParam != 0, !c.values.empty()) << c.label;
        auto lines = TraceLines();
        ASSERT_FALSE(lines.empty()) << c.label;
        EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number %s]<<", c.label));
    }
    // The copies go in order: once one more has come, none of the cases has a copy still to come.
    const Bytes last{0x20, 0x04};
    Dispatch(last);
    copies.push_back(CopyOf(last));
    // A copy from a case not marked as monitored would arrive before the final one and break the
    // comparison below.
    ASSERT_TRUE(PumpUntil([&] { return monitor.texts.size() >= copies.size(); }));
    EXPECT_EQ(monitor.texts, copies);
}

TEST_F(LogReceiverFixture, LogOnAcceptedIsTracedAndCopiedToTheMonitorAsHexText) {
    Dispatch({0x20, 0x04});
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[PROGRAM Number LOG ON ACK RECEIVE]<<");
    EXPECT_EQ(lines[1], "20  04  ");
    ASSERT_TRUE(PumpUntil([&] { return !monitor.texts.empty(); })) << "no copy reached the monitor";
    ASSERT_EQ(monitor.texts.size(), 1u);
    EXPECT_EQ(monitor.dwData[0], 2001u);
    // The size 5 takes in the literal's terminator; without it the string would end at four
    // characters and not match.
    EXPECT_EQ(monitor.texts[0], std::string("2004", 5));  // NUL counted in cbData
}

// The second text is shorter on purpose: an overwrite in place would leave C, D and E behind.
TEST_F(LogReceiverFixture, EachVersionReplyReplacesTheStoredTextWhole) {
    Dispatch({0x20, 0x14, 0x05, 'A', 'B', 'C', 'D', 'E'});
    EXPECT_EQ(GetMpbVersionBuffer(), (CByteArray{'A', 'B', 'C', 'D', 'E'}));
    Dispatch({0x20, 0x14, 0x02, 'x', 'y'});
    EXPECT_EQ(GetMpbVersionBuffer(), (CByteArray{'x', 'y'}));
    ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() == 2; }));
    // The array posted first still has its five values after the buffer was replaced.
    EXPECT_EQ(host.mainWnd.messages[0].Values().size(), 5u);
}

// A log-on record has no count and takes just 2 bytes, so the version record is expected at offset
// 2.
TEST_F(LogReceiverFixture, SeveralRecordsInOnePayloadArePostedInOrder) {
    Dispatch({0x20, 0x04, 0x20, 0x14, 0x03, '2', '.', '2'});
    Dispatch({0x20, 0x04, 0x20, 0x07});
    ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() == 4; }));
    EXPECT_EQ(host.mainWnd.messages[0].wParam, 0x2004u);
    EXPECT_EQ(host.mainWnd.messages[1].message, WM_PROTOCOL_REPLY);
    EXPECT_EQ(host.mainWnd.messages[1].Values(), (std::vector<DWORD>{'2', '.', '2'}));
    EXPECT_EQ(host.mainWnd.messages[2].wParam, 0x2004u);
    EXPECT_EQ(host.mainWnd.messages[3].wParam, 0x2007u);
}

// The special answer has two separate limits. Count 8 with four data bytes reaches seven bytes in
// all but not its count; count 2 with two bytes meets its count but is only five bytes long. After
// the unknown code the valid 20 04 must not be posted either.
TEST_F(LogReceiverFixture, TruncatedRecordsPostNothingAndKeepTheStoredVersion) {
    SetMpbVersionBuffer(CByteArray{'o', 'l', 'd'});
    const Bytes cases[] = {
        {0x20, 0x05},                          // refusal without its reason
        {0x20, 0x14, 0x05, 'A', 'B'},          // version shorter than its count
        {0x20, 0x14},                          // version without a count
        {0x20, 0x16, 0x08, 1, 2, 3, 4},        // special answer shorter than its count
        {0x20, 0x16, 0x02, 1, 2},              // short count needs seven bytes
        {0x20, 0x17, 0x20, 0x04},              // unknown code ends the walk
    };
    for (const auto& payload : cases) Dispatch(payload);
    // There is no message to wait for, so the queue is drained before its absence is checked.
    EXPECT_TRUE(DrainPosted());
    EXPECT_TRUE(host.mainWnd.messages.empty());
    EXPECT_TRUE(TraceLines().empty());
    EXPECT_EQ(GetMpbVersionBuffer(), (CByteArray{'o', 'l', 'd'}));
}
