// The station items' gateway methods against the simulated system, without a page:
// range reads, writes and their answers, the station number of the ISDN attributes.
#include "admin/CaldraSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimStnHandler.h"
#include "shell/CommunicatingDlg.h"

namespace {
// Checks the station methods from both ends: what the caller gets back, and which item, operation
// and bytes reach the simulated system. Plain range reads and writes come first, then failed
// sends, then the requests with rules of their own: 48 replies for the flexible buttons, digit
// codes for the ISDN station number, group access split over two writes, and tenancy groups. A
// blocking write needs its wait window scripted beforehand, and the tests that send several
// requests clear or count the earlier records, since boxes and sent requests pile up.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

std::vector<std::string> Texts(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> out;
    for (const auto& record : boxes.Records()) out.push_back(record.text.str());
    return out;
}

using GatewayStation = CaldraSessionFixture;

TEST_F(GatewayStation, ARangeReadGetsItsReplyAndTheWaitWindowClosesWithIt) {
    CByteArray none;
    RecordingPage* page = ReadIntoPage(2, 111, [&] { return app->RequestSTNAttribute1(0, 100, 110, none); });
    // Eleven stations are asked for, yet a single reply comes back.
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    ASSERT_EQ(page->replies.size(), 1u);
    // Item, status, the range, then the first station's 18 values, station 100's own.
    EXPECT_EQ(page->replies[0], (std::vector<DWORD>{0, 0, 100, 110, 0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0, 5, 0, 1, 0, 1, 0, 1}));
}

TEST_F(GatewayStation, AWriteSetsEveryStationOfTheRangeAndReportsSuccess) {
    CByteArray values(std::vector<BYTE>(20, 1));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNAttribute2(kOperationWrite, 101, 103, values), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    SimItemStore& store = system.GroupStore<SimItemStore>();
    // A 2.2Ah system takes the first 18 of them; each station keeps its own last two.
    const struct {
        WORD station;
        BYTE last[2];
    } kept[] = {{101, {1, 0}}, {102, {0, 1}}, {103, {1, 0}}};
    for (const auto& k : kept) {
        // The expected record is eighteen written ones followed by the station's own last two, for
        // example 1, 0 for station 101.
        std::vector<BYTE> held(18, 1);
        held.insert(held.end(), {k.last[0], k.last[1]});
        EXPECT_EQ(store.Get({0x2205, 0, k.station}), held) << k.station;
    }
    // Station 104 is the first past the range, so this shows that the write stops at 103.
    EXPECT_EQ(store.Get({0x2205, 0, 104}),
              (std::vector<BYTE>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1}))
        << "station 104 keeps its own";
}

TEST_F(GatewayStation, AWriteAnsweredWithANonZeroResultFails) {
    CByteArray tooFew(std::vector<BYTE>{1, 0, 1});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNAttribute3(kOperationWrite, 100, 110, tooFew), -1);
    // Processes events left over from the write, so a success box following the failure would be
    // caught.
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_F(GatewayStation, ARequestThatCannotBeSentLeavesNothingPending) {
    // The link stays closed for the whole test. The pending count carries over from call to call,
    // so it is checked after each request to tell which one left something behind.
    app->m_protocol.Close();
    CByteArray none;
    CWordArray noWords;
    EXPECT_EQ(app->RequestSTNAttribute1(0, 100, 110, none), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->RequestSTNISDNStationAttribute(0, 100, 110, noWords), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // The flexible buttons' read counts 48 replies before it sends: a failed send must
    // not leave them to hold every later wait open.
    EXPECT_EQ(app->RequestSTNFlexBtnAssign(0, 100, 110, 0, 0, 0), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->RequestSTNFlexBtnAssign2(0, 100, 110, 0, 0, 0, none), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->RequestSTNIDSet(0, 100, 110, 0, 0), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(GatewayStation, AFlexibleButtonReadSendsItemZeroAndWaitsFor48Replies) {
    CByteArray bytes{1, 2};
    // Both methods must send the same read, so they share one set of expectations.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "with bytes" : "plain");
        // The caller's item, type, data and bytes do not go out with a read.
        RecordingPage* page = ReadIntoPage(2, 115, [&] {
            return second ? app->RequestSTNFlexBtnAssign2(0, 100, 100, 7, 5, 201, bytes)
                          : app->RequestSTNFlexBtnAssign(0, 100, 100, 7, 5, 201);
        });
        ExpectEveryReplyWithTheWaitUntilTheLast(page, 48);
        const SimRequest read = Sent(0x220B).back();
        EXPECT_EQ(read.item, 0);
        EXPECT_EQ(read.op, 0);
        // After the range 100 to 100 come the type 5 and the data 201, each as two bytes, high
        // byte first. What stays behind is the caller's item 7, sent as 0, and the bytes 1, 2.
        EXPECT_EQ(read.data, (std::vector<BYTE>{0, 100, 0, 100, 0, 5, 0, 201}));
        ASSERT_FALSE(page->replies.empty());
        EXPECT_EQ(page->replies.front()[0], 1u) << "the first reply is button 1";
        EXPECT_EQ(page->replies.back()[0], 48u);
        // The second pass reads into page 115 again. Emptying both records lets its 48 replies be
        // counted alone and keeps the wait states in step with them.
        page->replies.clear();
        page->waitOpenAtEntry.clear();
    }
}

TEST_F(GatewayStation, WritesPassTheirItem) {
    CByteArray text{'H', 'i'};
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNFlexBtnAssign2(kOperationWrite, 100, 101, 3, 10, 0, text), 0);
    EXPECT_EQ(Sent(0x220B).back().item, 3);
    // Range 100 to 101, type 10 and data 0 go as words, high byte first, and the text follows one
    // byte per character.
    EXPECT_EQ(Sent(0x220B).back().data, (std::vector<BYTE>{0, 100, 0, 101, 0, 10, 0, 0, 'H', 'i'}));
    // The button sent as item 3 is held under 4 in the store. The record is the type word followed
    // directly by the text, without the zero data word.
    EXPECT_EQ(system.GroupStore<SimItemStore>().Get({0x220B, 4, 101}), (std::vector<BYTE>{0, 10, 'H', 'i'}));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNIDSet(kOperationWrite, 100, 100, 4, 201), 0);
    EXPECT_EQ(Sent(0x2201).back().item, 4);
    EXPECT_EQ(Sent(0x2201).back().data, (std::vector<BYTE>{0, 100, 0, 100, 0, 201}));
    // The boxes were not cleared between the two writes, so each of them must have added exactly
    // one success.
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{kSuccess, kSuccess}));
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(GatewayStation, TheIsdnStationNumberGoesAsDigitCodeNibbles) {
    // Digits fill four nibbles from the right; a zero digit is coded as A, while unused leading
    // nibbles stay 0. So 102 becomes 0, 1, A, 2, sent as 0x01 0xA2, and the number 0 becomes 0x00
    // 0x0A.
    const struct {
        WORD number;
        BYTE high, low;
    } cases[] = {{102, 0x01, 0xA2}, {0, 0x00, 0x0A}, {1020, 0x1A, 0x2A}, {12, 0x00, 0x12}, {9999, 0x99, 0x99}};
    for (const auto& c : cases) {
        boxes.Clear();
        std::vector<WORD> words(31, 0);
        words[11] = c.number;
        CWordArray values(words);
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        EXPECT_EQ(app->RequestSTNISDNStationAttribute(kOperationWrite, 100, 100, values), 0) << c.number;
        EXPECT_EQ(values[11], c.number) << "the caller's words are left as they were";
        const auto sent = Sent(0x2209);
        ASSERT_FALSE(sent.empty());
        // Word 11 takes two bytes and the other thirty words one each, which makes 32 after the 4
        // bytes of range. Values behind the number therefore sit one byte further on than their
        // word index.
        ASSERT_EQ(sent.back().data.size(), 4u + 32u) << c.number;
        EXPECT_EQ(sent.back().data[4 + 11], c.high) << c.number;
        EXPECT_EQ(sent.back().data[4 + 12], c.low) << c.number;
    }
    // Four nibbles hold four digits: a longer number is refused, not cut to its first four.
    for (WORD number : {WORD(10000), WORD(12345), WORD(65535)}) {
        boxes.Clear();
        // The accepted numbers above were already sent with this command, so a refusal shows as an
        // unchanged count, not an empty list.
        const size_t before = Sent(0x2209).size();
        std::vector<WORD> words(31, 0);
        words[11] = number;
        CWordArray values(words);
        // No wait window is scripted here: the number is refused before anything is sent, with the
        // range message in place of the usual failure text.
        EXPECT_EQ(app->RequestSTNISDNStationAttribute(kOperationWrite, 100, 100, values), -1) << number;
        EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Exceed Limitation! (Range : 0 ~ 9999)"})) << number;
        EXPECT_EQ(Sent(0x2209).size(), before) << number << " was sent";
        EXPECT_EQ(app->GetPendingReplies(), 0);
    }
    // A read carries the range alone.
    CWordArray words(std::vector<WORD>(31, 7));
    RecordingPage* page = ReadIntoPage(2, 114, [&] { return app->RequestSTNISDNStationAttribute(0, 100, 100, words); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    EXPECT_EQ(Sent(0x2209).back().data, (std::vector<BYTE>{0, 100, 0, 100}));
}
// ---- PGM 116 to 120 ----

TEST_F(GatewayStation, GroupAccessCountsAndWaitsByOperation) {
    CByteArray flags(std::vector<BYTE>(50, 1));
    // An operation it has no rule for sends nothing, and says so with 0.
    EXPECT_EQ(app->RequestSTNCoLineGroupAccess(2, 100, 110, flags, 2), 0);
    EXPECT_TRUE(Sent(0x220F).empty());
    EXPECT_EQ(app->GetPendingReplies(), 0);

    // The first part of a split write counts the caller's answers and goes on at once.
    EXPECT_EQ(app->RequestSTNCoLineGroupAccess(0x11, 100, 102, flags, 2), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "the first part waited";
    EXPECT_EQ(app->GetPendingReplies(), 2);
    // The last adds none and waits for both answers.
    CByteArray rest(std::vector<BYTE>(22, 1));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNCoLineGroupAccess(0x1F, 100, 102, rest, 0), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    const auto sent = Sent(0x220F);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].op, 0x11);
    EXPECT_EQ(sent[1].op, 0x1F);
    for (WORD station : {100, 101, 102})
        EXPECT_EQ(system.GroupStore<SimItemStore>().Get({0x220F, 0, station}), std::vector<BYTE>(72, 1)) << station;
}

TEST_F(GatewayStation, ARefusedPartOfASplitWriteFailsTheWrite) {
    SimFaults faults;
    // Refuses writes of this one command, so both parts of the split write are turned down.
    faults.refuseWrite = {0x220F};
    system.SetFaults(faults);
    CByteArray flags(std::vector<BYTE>(50, 1));
    CByteArray rest(std::vector<BYTE>(22, 1));
    // Still returns 0, because this part does not wait for its answer; the refusal only comes out
    // in the return value of the closing part.
    EXPECT_EQ(app->RequestSTNCoLineGroupAccess(0x11, 100, 102, flags, 2), 0);
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNCoLineGroupAccess(0x1F, 100, 102, rest, 0), -1);
    PumpEvents();
    const auto texts = Texts(boxes);
    EXPECT_FALSE(texts.empty());
    // The number of failure boxes is left open, since two parts are refused, but none of the boxes
    // may report success.
    for (const auto& text : texts) EXPECT_EQ(text, kFailure) << "a refused part showed success";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_F(GatewayStation, TenancyAttendantGoesInBinaryAndComesBackPacked) {
    CWordArray flags(std::vector<WORD>(15, 0));
    // Setting the first and the last flag makes a shift or a lost value at either end visible.
    flags[0] = flags[14] = 1;
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNICMTenancyGroup(kOperationWrite, 3, 205, flags), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    ASSERT_EQ(Sent(0x2215).size(), 1u);
    EXPECT_EQ(Sent(0x2215)[0].item, 3);
    // The attendant 205 goes out as a plain binary word, 0x00 and 205, followed by one byte per
    // flag. Resizing to 2 + 14 covers flags 0 to 13, and the byte pushed after it is flag 14.
    std::vector<BYTE> data{0x00, 205, 1};
    data.resize(2 + 14, 0);
    data.push_back(1);
    EXPECT_EQ(Sent(0x2215)[0].data, data);

    CWordArray none;
    RecordingPage* page = ReadIntoPage(2, 120, [&] { return app->RequestSTNICMTenancyGroup(0, 3, 0, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    ASSERT_EQ(page->replies.size(), 1u);
    // The reply starts with group 3 and status 0. The attendant then comes back with one decimal
    // digit per nibble, so 205 reads as 0x0205, not as the binary value that was written.
    std::vector<DWORD> expected{3, 0, 0x0205, 1};
    expected.resize(3 + 14, 0);
    expected.push_back(1);
    EXPECT_EQ(page->replies[0], expected);
    EXPECT_EQ(Sent(0x2215).back().data, std::vector<BYTE>{}) << "a read carries the group alone";
}
}  // namespace
