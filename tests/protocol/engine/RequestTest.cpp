/*
 * Checks requests from the protocol object down to the bytes handed to the link. A request becomes
 * a payload, the payload is framed and written to a FakeLink, and tracing goes to the trace
 * window. Tests therefore read three places: the link's recorded writes, the trace lines, and the
 * messages posted to the main window. Those records pile up across calls, so loops over cases
 * clear what they inspect first. Posted messages must be drained before the trace or the window's
 * messages are read.
 */
#include <gtest/gtest.h>

#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"
#include "dialogs/TraceDlg.h"
#include "link/LinkFrame.h"

namespace {
using Bytes = std::vector<BYTE>;

// The link manager owns the fake link once it is moved in; lan is only a borrowed pointer, valid
// until SetLink replaces that link.
struct RequestFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        auto link = std::make_unique<FakeLink>();
        lan = link.get();
        host.Engine().GetLinkManager().SetLink(kLinkLan, std::move(link));
    }
    // Drains the posted messages before copying the lines, so work still queued by a request is
    // not missed.
    std::vector<CString> TraceLines() {
        EXPECT_TRUE(DrainPosted());
        return host.Engine().GetTraceDlg()->GetLines();
    }
    ProtocolTestHost host;
    FakeLink* lan = nullptr;
};
}  // namespace

// In the counted records the third byte is the number of bytes after it: four keys give 0x04,
// while three fixed bytes plus two data bytes give 0x05. The special command sends only the low
// byte of its third argument, so 0x1234 travels as 0x34.
TEST_F(RequestFixture, EveryLogOnAndControlRequestIsSentByteExactUnderItsLabel) {
    CByteArray keys{1, 2, 3, 10};
    CByteArray data{0x0A, 0x0B};
    const struct {
        const char* label;
        std::function<int()> send;
        Bytes payload;
    } cases[] = {
        {"LogOn Request", [&] { return host.protocol.LogOnReq(keys); }, {0x20, 0x01, 0x04, 1, 2, 3, 10}},
        {"Log Off Request", [&] { return host.protocol.LogOffReq(); }, {0x20, 0x06}},
        {"LOG ON State Request", [&] { return host.protocol.LogStateReq(); }, {0x20, 0x09}},
        {"Log Version Request", [&] { return host.protocol.SendLogVersionReq(); }, {0x20, 0x0C}},
        {"Log On Command", [&] { return host.protocol.LogOnCommand(); }, {0x20, 0x10}},
        {"Log MPB Version Request", [&] { return host.protocol.SendSysiMpbverLReq(); }, {0x20, 0x13}},
        {"Special CMD Attribute Req", [&] { return host.protocol.SendSpecialCommand(1, 0x10, 0x1234, data); },
         {0x20, 0x15, 0x05, 0x01, 0x10, 0x34, 0x0A, 0x0B}},
    };
    for (const auto& c : cases) {
        lan->writes.clear();
        host.Engine().GetTraceDlg()->OnClear();
        EXPECT_EQ(c.send(), 1) << c.label;
        ASSERT_EQ(lan->FramePayloads().size(), 1u) << c.label;
        EXPECT_EQ(lan->FramePayloads()[0], c.payload) << c.label;
        auto lines = TraceLines();
        // One label line and one line of bytes, since these payloads all stay under the sixteen
        // bytes that would start another line.
        ASSERT_EQ(lines.size(), 2u) << c.label;
        EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number %s]==>", c.label));
    }
}

TEST_F(RequestFixture, LogStateRequestTracesTwoLinesAndGoesOutInOneFrame) {
    EXPECT_EQ(host.protocol.LogStateReq(), 1);
    EXPECT_EQ(TraceLines(), (std::vector<CString>{"[PROGRAM Number LOG ON State Request]==>", "20  09  "}));
    ASSERT_EQ(lan->writes.size(), 1u);
    // The payload 20 09 sits between four leading and two trailing frame bytes; the trace shows
    // the payload alone.
    EXPECT_EQ(lan->writes[0], (Bytes{0xBA, 0xEC, 0xC0, 0xC2, 0x20, 0x09, 0xD4, 0xBC}));
}

TEST_F(RequestFixture, FifteenBytesTraceOneByteLineSixteenTwo) {
    CByteArray nine(std::vector<BYTE>(9, 0x11));
    host.protocol.SendSpecialCommand(1, 0, 2, nine);  // 6 + 9 = 15 bytes
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 2u);
    // Each byte takes four characters, two hex digits and two spaces, so a full line of fifteen is
    // 60 long.
    EXPECT_EQ(lines[1].GetLength(), 15 * 4);
    host.Engine().GetTraceDlg()->OnClear();
    CByteArray ten(std::vector<BYTE>(10, 0x11));
    host.protocol.SendSpecialCommand(1, 0, 2, ten);  // 16 bytes
    lines = TraceLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "11  ");
}

TEST_F(RequestFixture, RequestThatCannotBeSentReportsTheLostLine) {
    const struct { const char* name; std::function<void()> arrange; } cases[] = {
        {"no link", [&] { host.Engine().GetLinkManager().SetLink(kLinkLan, nullptr); }},
        {"write fails", [&] { lan->sendResult = 0; }},
    };
    for (const auto& c : cases) {
        // Runs again for each case because the first one replaces the link with null; the second
        // then needs a new link behind lan before it sets sendResult.
        SetUp();
        host.mainWnd.messages.clear();
        c.arrange();
        EXPECT_EQ(host.protocol.LogOffReq(), 0) << c.name;
        // The notice is posted, not sent during the call, so the loop must pump messages until it
        // arrives.
        ASSERT_TRUE(PumpUntil([&] { return !host.mainWnd.messages.empty(); })) << c.name;
        EXPECT_EQ(host.mainWnd.messages[0].message, WM_PROTOCOL_LINE_LOST);
        EXPECT_EQ(host.mainWnd.messages[0].wParam, 0u);
        EXPECT_EQ(host.mainWnd.messages[0].lParam, 0);
    }
}

// Header bytes count towards the 63. A special command adds 6, so 57 data bytes just fit and 58
// make 64; log-on adds 3 to its 61 keys, also 64; the board request adds 6 to 59, making 65.
TEST_F(RequestFixture, RecordTooLongForAFrameIsRefusedByItsExportAndTraced) {
    // 63 payload bytes fit a frame; one more is refused before it reaches the link,
    // and the host is not told the line was lost (the line is fine).
    const struct {
        const char* name;
        std::function<int()> send;
        // Serves as both the return value and the number of writes; 0 also means the first trace
        // line must contain "not sent".
        int expected;
    } cases[] = {
        {"63 bytes", [&] { CByteArray d(std::vector<BYTE>(57, 1)); return host.protocol.SendSpecialCommand(1, 0, 2, d); }, 1},
        {"64 bytes", [&] { CByteArray d(std::vector<BYTE>(58, 1)); return host.protocol.SendSpecialCommand(1, 0, 2, d); }, 0},
        {"log-on keys", [&] { CByteArray keys(std::vector<BYTE>(61, 1)); return host.protocol.LogOnReq(keys); }, 0},
        {"board attributes", [&] { CByteArray d(std::vector<BYTE>(59, 1)); return host.protocol.SendBoardAttributeReq(1, 0x10, 2, d); }, 0},
    };
    for (const auto& c : cases) {
        lan->writes.clear();
        host.mainWnd.messages.clear();
        host.Engine().GetTraceDlg()->OnClear();
        EXPECT_EQ(c.send(), c.expected) << c.name;
        EXPECT_EQ(lan->writes.size(), size_t(c.expected)) << c.name;
        auto lines = TraceLines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines[0].Find("not sent") >= 0, c.expected == 0) << c.name << ": " << lines[0].c_str();
        EXPECT_TRUE(DrainPosted());
        EXPECT_TRUE(host.mainWnd.messages.empty()) << c.name;
    }
}

TEST_F(RequestFixture, RawPacketFromTheTraceWindowIsSentUntracedOrRefusedWhenNoFrameHoldsIt) {
    // A raw packet goes out as it is, with no trace line; one longer than a frame holds
    // is refused like any request: nothing sent, no lost line, the trace window says why.
    const std::string full(63 * 2, 'a');
    const struct {
        const char* name;
        std::string hex;
        int expected;
        Bytes payload;
        const char* traced;  // the one trace line, or null for none
    } cases[] = {
        {"two bytes", "2009", 1, {0x20, 0x09}, nullptr},
        {"odd last character dropped", "200", 1, {0x20}, nullptr},
        {"63 bytes", full, 1, Bytes(63, 0xAA), nullptr},
        {"64 bytes", full + "Ab", 0, {}, "[Packet from GUI]==> not sent: 64 bytes, a frame holds 63"},
        {"not hexadecimal", "20g9", 0, {}, nullptr},
    };
    for (const auto& c : cases) {
        lan->writes.clear();
        host.mainWnd.messages.clear();
        host.Engine().GetTraceDlg()->OnClear();
        EXPECT_EQ(host.protocol.SendPacketFromGUI(CString(c.hex)), c.expected) << c.name;
        if (c.expected) {
            ASSERT_EQ(lan->FramePayloads().size(), 1u) << c.name;
            EXPECT_EQ(lan->FramePayloads()[0], c.payload) << c.name;
        } else {
            EXPECT_TRUE(lan->writes.empty()) << c.name << ": sent though refused";
        }
        // Compares the whole trace, so a stray label line on a sent packet fails too. Text that is
        // not hexadecimal is refused without a line.
        EXPECT_EQ(TraceLines(), c.traced ? std::vector<CString>{c.traced} : std::vector<CString>{}) << c.name;
        // Must follow TraceLines, whose drain delivers any lost-line message still queued.
        EXPECT_TRUE(host.mainWnd.messages.empty()) << c.name << ": the host was told of a lost line";
    }
}
