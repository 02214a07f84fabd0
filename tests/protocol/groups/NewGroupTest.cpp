// How a command group is added, shown with a small made-up one on a group code that no
// group of the library uses (past the last, 0x31, so that the engine has no place for
// it and the test hands each reply to its receiver itself): a request layout table and
// one-line builders, a reply shape table and its receiver in the library; a table of
// stored items in the simulated system; and a table of byte cases run through both.
#include "protocol/GroupFixture.h"
#include "core/SimItemStore.h"
#include "engine/PacketBuffer.h"
#include "engine/RequestLayout.h"

namespace {
constexpr BYTE kGroup = 0x32;

// The library's side. 0x3201: counted, a 16-bit entry then bytes; 0x3203: fixed, two bytes.
constexpr RequestLayout kRequests[] = {
    {0x3201, "901 Entry Bytes Req", true, RequestSends::Data, RequestSends::Data, RequestSends::CodeOnly},
    {0x3203, "902 Value Req", false, RequestSends::Header, RequestSends::Data, RequestSends::CodeOnly},
};
namespace r = reply;
constexpr ReplyShape kReplies[] = {
    {.code = 0x3202, .label = "901 RECEIVE", .data = r::List(r::Item, r::Status, r::Value(5), r::Bytes(7)),
     .resultAt = 7, .answer = r::List(r::Item, r::Status, r::Value(5), r::Result)},
    {.code = 0x3204, .label = "902 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = r::List(r::Item, r::Status, r::Value(4)), .resultAt = 4},
};
class CDemoReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;
    int Receive(WORD code, const CByteArray& payload, int pos) override {
        return ReceiveFrom(kReplies, code, payload, pos);
    }
};

int SendEntryBytes(BYTE item, BYTE op, WORD entry, const CByteArray& bytes) {
    CByteArray data{HIBYTE(entry), LOBYTE(entry)};
    data.Append(bytes);
    return CPacketBuffer().SendRecord(kRequests[0], item, op, data);
}
int SendValue(BYTE item, BYTE op, WORD value) {
    return CPacketBuffer().SendRecord(kRequests[1], item, op, CByteArray{HIBYTE(value), LOBYTE(value)});
}

// The simulated system's side, written from the layouts and not from the tables above.
std::vector<BYTE> ValueDefault(const SimModel&, const SimItemKey&) { return {0x00, 0x2A}; }
constexpr SimStoredItem kStored[] = {
    {.requestCode = 0x3201, .form = SimForm::Counted, .firstItem = 1, .lastItem = 4, .keyBytes = 2, .maxBytes = 8},
    {.requestCode = 0x3203, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 0, .maxBytes = 2,
     .defaults = ValueDefault},
};

struct NewGroupFixture : GroupFixture {
    void SetUp() override {
        GroupFixture::SetUp();
        receiver = std::make_unique<CDemoReceiver>(&host.app, &host.mainWnd);
    }
    // Sends one request, lets the simulated system answer it, and returns what the
    // answer made the library post.
    std::vector<PostedMessage> RoundTrip(const std::function<int()>& send, Bytes& sent) {
        Clear();
        EXPECT_EQ(send(), 1);
        auto payloads = lan->FramePayloads();
        EXPECT_EQ(payloads.size(), 1u);
        if (payloads.empty()) return {};
        sent = payloads[0];
        SimLinkState link;
        SimRequestContext ctx{system, link, sent, {}};
        SimStoredItems::Handle(ctx, kStored);
        // A registered group's receiver gets them from the engine's walk over the payload.
        for (const auto& record : ctx.replies) {
            EXPECT_EQ(record[0], kGroup);
            receiver->Receive(WORD(record[0] << 8 | record[1]), CByteArray(record), 0);
        }
        EXPECT_TRUE(DrainPosted());
        return host.mainWnd.messages;
    }
    SimSystem system;
    std::unique_ptr<CDemoReceiver> receiver;
};
}  // namespace

TEST_F(NewGroupFixture, RequestsRepliesAndTheStoreAgreeByteForByte) {
    const struct {
        const char* name;
        std::function<int()> send;
        Bytes request;
        UINT message;
        WPARAM wParam;
        std::vector<DWORD> values;
    } cases[] = {
        {"default of a fixed item", [] { return SendValue(0, 0x00, 0); }, {0x32, 0x03, 0x00, 0x00, 0x00, 0x00},
         WM_PROTOCOL_REPLY, 0, {0, 0, 0x2A}},
        {"fixed write", [] { return SendValue(0, 0x10, 0x0102); }, {0x32, 0x03, 0x00, 0x10, 0x01, 0x02},
         WM_PROTOCOL_WRITE_ACK, 0, {}},
        {"fixed read back", [] { return SendValue(0, 0x00, 0); }, {0x32, 0x03, 0x00, 0x00, 0x00, 0x00},
         WM_PROTOCOL_REPLY, 0, {0, 0, 0x0102}},
        {"entry write", [] { return SendEntryBytes(2, 0x10, 0x0105, CByteArray{1, 2, 3}); },
         {0x32, 0x01, 0x07, 0x02, 0x10, 0x01, 0x05, 0x01, 0x02, 0x03}, WM_PROTOCOL_WRITE_ACK, 0, {}},
        {"entry read back", [] { return SendEntryBytes(2, 0x00, 0x0105, CByteArray()); },
         {0x32, 0x01, 0x04, 0x02, 0x00, 0x01, 0x05}, WM_PROTOCOL_REPLY, 0, {2, 0, 0x0105, 1, 2, 3}},
        {"another entry is apart", [] { return SendEntryBytes(2, 0x00, 0x0106, CByteArray()); },
         {0x32, 0x01, 0x04, 0x02, 0x00, 0x01, 0x06}, WM_PROTOCOL_REPLY, 0, {2, 0, 0x0106}},
        {"too long a write", [] { return SendEntryBytes(2, 0x10, 0x0105, CByteArray(std::vector<BYTE>(9, 7))); },
         {0x32, 0x01, 0x0D, 0x02, 0x10, 0x01, 0x05, 7, 7, 7, 7, 7, 7, 7, 7, 7}, WM_PROTOCOL_WRITE_ACK, 18,
         {2, 0x10, 0x0105, 1}},
        {"unknown item", [] { return SendEntryBytes(9, 0x00, 0x0105, CByteArray()); },
         {0x32, 0x01, 0x04, 0x09, 0x00, 0x01, 0x05}, WM_PROTOCOL_REPLY, 2, {}},
    };
    for (const auto& c : cases) {
        Bytes sent;
        auto messages = RoundTrip(c.send, sent);
        EXPECT_EQ(sent, c.request) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, c.message) << c.name;
        EXPECT_EQ(messages[0].wParam, c.wParam) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name;
    }
    // Presetting an item before a read is one line on the store.
    system.GroupStore<SimItemStore>().Set({0x3201, 3, 0x0001}, {9});
    Bytes sent;
    auto messages = RoundTrip([] { return SendEntryBytes(3, 0x00, 0x0001, CByteArray()); }, sent);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{3, 0, 1, 9}));
}
