#pragma once
// A host with a fake LAN link, for the tests of a command group's requests and
// replies: what each request puts on the link and traces, and what each reply
// payload makes the receivers post and trace.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"
#include "dialogs/TraceDlg.h"

struct GroupFixture : ::testing::Test {
    using Bytes = std::vector<BYTE>;

    // One request: the export to call, its trace label and the payload it must send.
    struct RequestCase {
        const char* label;
        std::function<int(CProtocol&)> send;
        Bytes payload;
    };

    // One reply payload and the one message it must post (message 0: none), with the
    // trace header it must write (null: no trace).
    struct ReplyCase {
        const char* name;
        Bytes payload;
        UINT message;
        WPARAM wParam;
        std::vector<DWORD> values;
        const char* label;
    };

    void SetUp() override {
        ASSERT_TRUE(host.Create());
        auto link = std::make_unique<FakeLink>();
        lan = link.get();
        host.Engine().GetLinkManager().SetLink(kLinkLan, std::move(link));
    }

    std::vector<CString> TraceLines() {
        EXPECT_TRUE(DrainPosted());
        return host.Engine().GetTraceDlg()->GetLines();
    }
    void Clear() {
        lan->writes.clear();
        host.mainWnd.messages.clear();
        host.Engine().GetTraceDlg()->OnClear();
    }
    std::vector<PostedMessage> Dispatch(const Bytes& payload) {
        Clear();
        host.Engine().DispatchReplies(CByteArray(payload));
        EXPECT_TRUE(DrainPosted());
        return host.mainWnd.messages;
    }

    void CheckRequests(const std::vector<RequestCase>& cases) {
        for (const auto& c : cases) {
            Clear();
            EXPECT_EQ(c.send(host.protocol), 1) << c.label;
            auto payloads = lan->FramePayloads();
            ASSERT_EQ(payloads.size(), 1u) << c.label;
            EXPECT_EQ(payloads[0], c.payload) << c.label << ": wrong request bytes";
            auto lines = TraceLines();
            ASSERT_FALSE(lines.empty()) << c.label;
            EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number %s]==>", c.label));
        }
    }

    void CheckReplies(const std::vector<ReplyCase>& cases) {
        for (const auto& c : cases) {
            auto messages = Dispatch(c.payload);
            if (c.message == 0) {
                EXPECT_TRUE(messages.empty()) << c.name << ": nothing is to be posted";
            } else {
                ASSERT_EQ(messages.size(), 1u) << c.name;
                EXPECT_EQ(messages[0].message, c.message) << c.name;
                EXPECT_EQ(messages[0].wParam, c.wParam) << c.name;
                EXPECT_EQ(messages[0].Values(), c.values) << c.name;
                EXPECT_EQ(messages[0].lParam != 0, !c.values.empty()) << c.name << ": array or none";
            }
            auto lines = TraceLines();
            if (!c.label) {
                EXPECT_TRUE(lines.empty()) << c.name << ": a skipped record is not traced";
            } else {
                ASSERT_FALSE(lines.empty()) << c.name;
                EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number %s]<<", c.label)) << c.name;
            }
        }
    }

    ProtocolTestHost host;
    FakeLink* lan = nullptr;
};
