// The simulated system's side of the station groups (group 0x25): the state of every
// group, a group's general setting read back in packed decimal and in parts, and a split
// write whose parts go on where the one before ended, each answered with its own result.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimStngHandler.h"
#include "core/SimVersion.h"

namespace {
// Each test builds its own session. The constructor dereferences what FindSimModel returns, so the
// model name must be one it knows, and it types the command before a test can send its first
// request.
struct StngSession : SimLinkSession {
    explicit StngSession(const char* model = "VARO-M") : SimLinkSession(*FindSimModel(model)) { Type("tovrek\r"); }
    // A general request: index, then the data; the length byte as the host counts it does
    // not matter to the system.
    std::vector<Bytes> General(BYTE op, WORD index, const Bytes& data = {}) {
        // Group 9 goes out as 0x00, 0x09: the index is two bytes, high byte first, right after the
        // operation.
        Bytes request{0x25, 0x03, 0x00, 0x00, op, BYTE(index >> 8), BYTE(index)};
        request.insert(request.end(), data.begin(), data.end());
        return Ask(request);
    }
    // An attribute request of code, its length counting what follows.
    std::vector<Bytes> Attribute(WORD code, BYTE op, WORD index, const Bytes& data = {}) {
        // The 4 counts the item byte, the operation and the two index bytes, so a pick-up write
        // with two values has length 6.
        Bytes request{BYTE(code >> 8), BYTE(code), BYTE(data.size() + 4), 0x00, op, BYTE(index >> 8), BYTE(index)};
        request.insert(request.end(), data.begin(), data.end());
        return Ask(request);
    }
    // Packs values high byte first, as plain binary: 540 becomes 0x02, 0x1C. A test that expects
    // packed decimal has to put the packed value in itself, as with 0x0201 for station 201.
    static Bytes Words(std::vector<WORD> values) {
        Bytes bytes;
        for (WORD v : values) bytes.insert(bytes.end(), {BYTE(v >> 8), BYTE(v)});
        return bytes;
    }
    // The data of a one-record answer after item and status; empty for anything else.
    static Bytes DataOf(const std::vector<Bytes>& records, BYTE status = 0) {
        // The size is tested before byte 4 is read. A write is answered with its operation as the
        // status, so callers checking one pass 0x10; with the default 0 its answer would come back
        // as empty data.
        if (records.size() != 1 || records[0].size() < 5 || records[0][4] != status) return {};
        // What is left still begins with the two index bytes, which is why the expected values
        // below start with the group number.
        return Bytes(records[0].begin() + 5, records[0].end());
    }
    // The members of a write of n stations from 300 on, after type and pick-up.
    static Bytes Members(BYTE type, int from, int n) {
        // Stations are in binary, 300 being 0x01, 0x2C. The same bytes serve as the data of a
        // request and as the stored setting that SimStngHandler::General returns, while a read
        // over the link answers packed decimal.
        Bytes data{type, 1};
        for (int i = 0; i < n; ++i) data.insert(data.end(), {BYTE((from + i) >> 8), BYTE(from + i)});
        return data;
    }
};

TEST(SimStngItems, TheGroupStateNamesTheGroupsInUseOfTheModel) {
    // Only the first pair is spelled out: the element type of the list is deduced from it, and the
    // bare braces after it convert to that type.
    for (const auto& [model, groups] : {std::pair{"VARO-M", 48}, {"VARO-M-Hotel", 24}, {"VARO-S", 15},
                                        {"VARO-S-Hotel", 10}, {"VARO-L", 48}, {"VARO-L-Hotel", 24}}) {
        StngSession s(model);
        auto records = s.Ask({0x25, 0x01, 0x02, 0x00, 0x00});
        ASSERT_EQ(records.size(), 1u) << model;
        // The count covers item, status and one byte per group, 50 for 48 groups. Groups 1 to 3
        // are in use, and the resize below fills the rest with zeros, giving a record of 5 + 48 =
        // 53 bytes.
        Bytes expected{0x25, 0x02, BYTE(groups + 2), 0x00, 0x00, 1, 1, 1};
        expected.resize(size_t(5 + groups), 0);
        EXPECT_EQ(records[0], expected) << model;
    }
}

TEST(SimStngItems, AGeneralReadAnswersPackedDecimalAndALongListInParts) {
    StngSession s;
    // The count 0x0A is item, status, two index bytes, type, pick-up and two stations of two
    // bytes. The stations are 100 and 101, packed as 0x01, 0x00 and 0x01, 0x01.
    EXPECT_EQ(s.General(0x00, 1), (std::vector<Bytes>{{0x25, 0x04, 0x0A, 0x00, 0x00, 0x00, 0x01, 1, 1, 0x01, 0x00,
                                                       0x01, 0x01}}));
    EXPECT_EQ(s.General(0x00, 9), (std::vector<Bytes>{{0x25, 0x04, 0x06, 0x00, 0x00, 0x00, 0x09, 0, 0}}))
        << "a free group";
    EXPECT_EQ(s.General(0x00, 49)[0][4], 0x02) << "no group 49 on VARO-M";

    // 30 members: a first part of 25 with type and pick-up, a last with the index and 5.
    SimStngHandler::SetGeneral(s.system, 5, StngSession::Members(2, 300, 30));
    auto parts = s.General(0x00, 5);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0][4], 0x01);
    // Five header bytes, the index, type with pick-up, then 25 stations of two bytes: 59 in all.
    // The last part leaves out type and pick-up, so its stations start two bytes earlier.
    EXPECT_EQ(parts[0].size(), 5u + 2 + 2 + 50);
    EXPECT_EQ(Bytes(parts[0].begin() + 7, parts[0].begin() + 11), (Bytes{2, 1, 0x03, 0x00}));
    EXPECT_EQ(parts[1][4], 0x0F);
    EXPECT_EQ(parts[1].size(), 5u + 2 + 10);
    EXPECT_EQ(Bytes(parts[1].end() - 2, parts[1].end()), (Bytes{0x03, 0x29})) << "station 329";
}

TEST(SimStngItems, ASplitWriteGoesOnWhereItsLastPartEndedAndARefusedPartChangesNothing) {
    StngSession s;
    // Five header bytes, two of index and two of result make 9. An answer of another shape gives
    // 0xEEEE, so comparing the result checks the shape as well.
    const auto answer = [](const std::vector<Bytes>& records) {
        return records.size() == 1 && records[0].size() == 9 ? WORD(records[0][7] << 8 | records[0][8]) : 0xEEEE;
    };
    // Unlike the parts of a read, each written part repeats type and pick-up. They are not stored
    // again: 25 + 25 + 14 stations end up as one list of 64 behind a single type and pick-up.
    EXPECT_EQ(answer(s.General(0x11, 6, StngSession::Members(1, 300, 25))), kSimResultOk);
    Bytes more = StngSession::Members(1, 325, 25);
    EXPECT_EQ(answer(s.General(0x11, 6, more)), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x1F, 6, StngSession::Members(1, 350, 14))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 6), StngSession::Members(1, 300, 64));

    // A write of one part starts afresh; a 65th member is refused.
    EXPECT_EQ(answer(s.General(0x10, 6, StngSession::Members(3, 400, 2))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 6), StngSession::Members(3, 400, 2));
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 300, 25))), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 325, 25))), kSimResultOk);
    // 50 + 15 would make 65. The 50 members already taken stay, so parts are stored as they arrive
    // and not held back until the last one.
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(1, 350, 15))), kSimResultRefused);
    EXPECT_EQ(SimStngHandler::Members(SimStngHandler::General(s.system, 7)).size(), 50u);
    // A refused part ends its write: the parts after it are refused as well.
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 300, 25))), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(9, 325, 25))), kSimResultRefused) << "type 9";
    // Type 1 and a single station would fit after the 25 stored; it is refused only because the
    // part before it was.
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(1, 365, 1))), kSimResultRefused);
    EXPECT_EQ(SimStngHandler::Members(SimStngHandler::General(s.system, 7)).size(), 25u);
    // The 0x1F above closed the refused write, so this 0x11 begins a list: the group ends with 25
    // + 1 = 26 members, none of them from the 300s.
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(2, 500, 25))), kSimResultOk) << "a new write";
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(2, 525, 1))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 7), StngSession::Members(2, 500, 26));

    SimFaults faults;
    faults.refuseWrite = {SimStngHandler::kGeneral};
    s.system.SetFaults(faults);
    auto records = s.General(0x11, 8, StngSession::Members(1, 300, 25));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][4], 0x11) << "answered with its operation as the status";
    EXPECT_EQ(answer(records), kSimResultRefused);
    // Group 8 had no setting before, so an empty one shows that the refused write left nothing
    // behind.
    EXPECT_TRUE(SimStngHandler::General(s.system, 8).empty());
}

TEST(SimStngItems, AttributeItemsKeepTheirValuesAndAnswerAStationDestinationInPackedDecimal) {
    StngSession s;
    using namespace SimStngHandler;
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kPickup, 0, 7)), (Bytes{0x00, 0x07, 1, 0})) << "pick-up to start with";
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kPickup, 0x10, 7, {0, 1}), 0x10), (Bytes{0x00, 0x07, 0x00, 0x00}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kPickup, 0, 7)), (Bytes{0x00, 0x07, 0, 1}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kPickup, 0x10, 7, {0, 1, 1}), 0x10), (Bytes{0x00, 0x07, 0x00, 0x01}))
        << "three bytes for two";

    // A hunt group's station destination (kind 1) is kept and answered packed; a group
    // number (kind 2) as written.
    std::vector<WORD> hunt{10, 20, 1, 2, 30, 1, 1, 201, 60, 5, 15, 1, 0, 3};
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kCircularTerminal, 0x10, 4, StngSession::Words(hunt)), 0x10),
              (Bytes{0x00, 0x04, 0x00, 0x00}));
    // Word 6 is the kind and word 7 the destination. Station 201 was sent as 0x00C9 and comes back
    // as 0x0201; the stored attributes compared below hold the packed form too, so the conversion
    // happens on writing.
    hunt[7] = 0x0201;
    Bytes answered{0x00, 0x04};
    const Bytes values = StngSession::Words(hunt);
    answered.insert(answered.end(), values.begin(), values.end());
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kCircularTerminal, 0, 4)), answered);
    EXPECT_EQ(Attributes(s.system, kCircularTerminal, 4), hunt);
    hunt[6] = 2;
    hunt[7] = 540;
    s.Attribute(kCircularTerminal, 0x10, 4, StngSession::Words(hunt));
    // With kind 2 the 540 is kept in binary; packed it would be 0x0540.
    EXPECT_EQ(Attributes(s.system, kCircularTerminal, 4)[7], 540);

    // The UCD item's alternate destination and supervisor, packed as well.
    std::vector<WORD> ucd{10, 20, 1, 2, 30, 0, 1, 100, 60, 5, 1, 3, 1, 1, 101, 100, 5, 1, 10, 102};
    s.Attribute(kUcd, 0x10, 3, StngSession::Words(ucd));
    const std::vector<WORD> kept = Attributes(s.system, kUcd, 3);
    // Words 7, 14 and 19 were sent as 100, 101 and 102.
    EXPECT_EQ((std::vector<WORD>{kept[7], kept[14], kept[19]}), (std::vector<WORD>{0x0100, 0x0101, 0x0102}));

    // Wrong sizes and unknown groups are refused; a read of a group the model lacks too.
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kVoiceMail, 0x10, 6, StngSession::Words({5, 1})), 0x10),
              (Bytes{0x00, 0x06, 0x00, 0x01}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kVoiceMail, 0x10, 49, StngSession::Words({5, 1, 2, 1, 1, 60, 0, 0})), 0x10),
              (Bytes{0x00, 0x31, 0x00, 0x01}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kVoiceMail, 0, 49), 0x02), (Bytes{0x00, 0x31}));
}

TEST(SimStngItems, TheRingItemHasItsSupervisorFromMpb2_2Ah) {
    using namespace SimStngHandler;
    const std::vector<WORD> twelve{10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 3, 10};
    std::vector<WORD> thirteen = twelve;
    thirteen.push_back(1000);
    // Two neighbouring versions on either side of the change; each is sent the other's record
    // first, so one refusal is for a value too many and the other for one too few.
    for (const char* version : {"2.2Ag", "2.2Ah"}) {
        StngSession s;
        s.system.SetVersionText(SimVersionTextAt(s.system.Model(), version));
        const bool supervisor = std::string_view(version) == "2.2Ah";
        // Two index bytes plus 13 or 12 words of two bytes.
        EXPECT_EQ(StngSession::DataOf(s.Attribute(kRing, 0, 5)).size(), supervisor ? 28u : 26u) << version;
        const std::vector<WORD>& wrong = supervisor ? twelve : thirteen;
        const std::vector<WORD>& right = supervisor ? thirteen : twelve;
        EXPECT_EQ(StngSession::DataOf(s.Attribute(kRing, 0x10, 5, StngSession::Words(wrong)), 0x10),
                  (Bytes{0x00, 0x05, 0x00, 0x01}))
            << version;
        EXPECT_EQ(StngSession::DataOf(s.Attribute(kRing, 0x10, 5, StngSession::Words(right)), 0x10),
                  (Bytes{0x00, 0x05, 0x00, 0x00}))
            << version;
        // Supervisor 1000 takes all four packed digits of the word.
        if (supervisor) { EXPECT_EQ(Attributes(s.system, kRing, 5)[12], 0x1000) << "kept packed"; }
    }
}

TEST(SimStngItems, UcdPrioritiesNameTheMembersAndTakeOnlyMembers) {
    StngSession s;
    using namespace SimStngHandler;
    // A type 3 group with pick-up 0 and stations 100 and 201, in binary. The members have to be
    // there first, since priorities are taken only for them.
    SetGeneral(s.system, 3, {3, 0, 0, 100, 0, 201});
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kUcdPriority, 0, 3)), (Bytes{0x00, 0x03, 0x01, 0x00, 0, 0x02, 0x01, 0}))
        << "every member, priority 0, packed";
    // Entries are three bytes, station then priority: 0x00C9 is 201 with 4, 0x0064 is 100 with 2.
    // The read below keeps this written order, not the order of the member list.
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kUcdPriority, 0x10, 3, {0x00, 0xC9, 4, 0x00, 0x64, 2}), 0x10),
              (Bytes{0x00, 0x03, 0x00, 0x00}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kUcdPriority, 0, 3)), (Bytes{0x00, 0x03, 0x02, 0x01, 4, 0x01, 0x00, 2}));
    // Station 101 is not a member, priority 10 is not accepted, and two bytes are no whole entry.
    for (const Bytes& refused : std::vector<Bytes>{{0x00, 0x65, 1}, {0x00, 0x64, 10}, {0x00, 0x64}})
        EXPECT_EQ(StngSession::DataOf(s.Attribute(kUcdPriority, 0x10, 3, refused), 0x10), (Bytes{0x00, 0x03, 0x00, 0x01}));
    EXPECT_EQ(StngSession::DataOf(s.Attribute(kUcdPriority, 0, 3)), (Bytes{0x00, 0x03, 0x02, 0x01, 4, 0x01, 0x00, 2}))
        << "a refused write changes nothing";
}
}  // namespace
