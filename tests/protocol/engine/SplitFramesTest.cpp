// Sabrel's frame reader and reply walker fed the system's bytes in pieces: split in two at
// every byte, and one byte at a time. Whatever the pieces, the same messages are posted
// in the same order and the same lines traced as when the bytes come whole.
#include <gtest/gtest.h>

#include <vector>

#include "core/MessageBox.h"
#include "dialogs/TraceDlg.h"
#include "link/LinkFrame.h"
#include "link/LinkManager.h"
#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"

namespace {
using Bytes = std::vector<BYTE>;

Bytes Frame(WORD address, const Bytes& payload) {
    Bytes out;
    LinkFrame::Build(address, payload.data(), int(payload.size()), out);
    return out;
}

// What the host saw: each posted message with the values it carried, and the trace.
struct Seen {
    std::vector<UINT> messages;
    std::vector<WPARAM> wParams;
    std::vector<std::vector<DWORD>> values;
    std::vector<CString> trace;
    bool operator==(const Seen&) const = default;
};

// A stream of the system's frames with every kind of record the walker treats apart:
// a log-on event, data replies alone and two in a frame, a record traced only, a reply
// in two parts across two frames, a refusal, a write answer, noise and a frame for
// another address in between.
Bytes Stream() {
    Bytes wire;
    const auto add = [&wire](const Bytes& bytes) { wire.insert(wire.end(), bytes.begin(), bytes.end()); };
    add(Frame(31, {0x20, 0x04}));
    add(Frame(31, {0x22, 0x02, 0x01, 0x00, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x65}));
    add({0x00, 0x55, 0xBA, 0x13, 0x0D});
    add(Frame(31, {0x22, 0x04, 0x07, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64, 0x07, 0x22, 0x27, 0x06, 0x00, 0x00, 1, 2,
                   3, 4}));
    add(Frame(14, {0x22, 0x02, 0x02, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}));
    // PGM 131's stations of a CO group: the group in the first part, more stations after.
    add(Frame(31, {0x22, 0x26, 0x07, 0x03, 0x01, 0x05, 0x00, 0x64, 0x00, 0x65}));
    add(Frame(31, {0x22, 0x26, 0x06, 0x03, 0x0F, 0x00, 0x66, 0x00, 0x67}));
    add(Frame(31, {0x22, 0x04, 0x06, 0x00, 0x03, 0x00, 0x64, 0x00, 0x64}));
    add(Frame(64, {0x22, 0x04, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x64, 0x00, 0x00}));
    return wire;
}

struct SplitFrames : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        auto link = std::make_unique<FakeLink>();
        lan = link.get();
        host.Engine().GetLinkManager().SetLink(kLinkLan, std::move(link));
    }

    // Feeds the stream in the pieces that begin at each cut, and takes what came of it.
    Seen Feed(const Bytes& wire, const std::vector<size_t>& cuts) {
        host.mainWnd.messages.clear();
        CTraceDlg* trace = host.Engine().GetTraceDlg();
        trace->OnClear();
        for (size_t i = 0; i < cuts.size(); ++i) {
            const size_t from = cuts[i], to = i + 1 < cuts.size() ? cuts[i + 1] : wire.size();
            host.Engine().GetLinkManager().OnReceive(lan, wire.data() + from, int(to - from));
        }
        EXPECT_TRUE(DrainPosted());
        Seen seen;
        for (const PostedMessage& m : host.mainWnd.messages) {
            seen.messages.push_back(m.message);
            seen.wParams.push_back(m.wParam);
            seen.values.push_back(m.Values());
        }
        seen.trace = trace->GetLines();
        return seen;
    }

    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
    FakeLink* lan = nullptr;
};

TEST_F(SplitFrames, TheSameRepliesComeOfTheStreamHoweverItIsCut) {
    const Bytes wire = Stream();
    const Seen whole = Feed(wire, {0});
    // The stream's worth: the event, three replies (the parts make one), the refusal and
    // the write answer; the record traced only and the frame for another address make
    // nothing.
    ASSERT_EQ(whole.messages,
              (std::vector<UINT>{WM_PROTOCOL_LOGON_EVENT, WM_PROTOCOL_REPLY, WM_PROTOCOL_REPLY, WM_PROTOCOL_REPLY,
                                 WM_PROTOCOL_REPLY, WM_PROTOCOL_WRITE_ACK}));
    EXPECT_EQ(whole.values[3], (std::vector<DWORD>{3, 1, 5, 100, 101, 102, 103})) << "the parts were not joined";

    for (size_t cut = 1; cut < wire.size(); ++cut) {
        const Seen split = Feed(wire, {0, cut});
        EXPECT_TRUE(split == whole) << "the stream cut before byte " << cut << " gave other replies";
        if (!(split == whole)) break;
    }
    std::vector<size_t> everyByte(wire.size());
    for (size_t i = 0; i < wire.size(); ++i) everyByte[i] = i;
    EXPECT_TRUE(Feed(wire, everyByte) == whole) << "the stream one byte at a time gave other replies";
    EXPECT_TRUE(boxes.Records().empty());
}

}  // namespace
