// The simulated system's side of the ISDN tables (group 0x26): the attributes as long as
// the MPB version makes them, the COLP entries one by one, the MSN table answered entry
// by entry in the layout of the version, all of it or only what is assigned.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimIsdnHandler.h"
#include "core/SimRecord.h"
#include "core/SimVersion.h"

namespace {
// A session already past the login word, on a given model whose version text is set before logging
// in, so a test can send records at once.
struct IsdnSession : SimLinkSession {
    IsdnSession(const char* model, const char* version) : SimLinkSession(*FindSimModel(model)) {
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    Bytes Request(BYTE code, BYTE item, BYTE op, const Bytes& data) {
        // The length byte counts the item and the operation along with the data, hence the 2.
        Bytes request{0x26, code, BYTE(data.size() + 2), item, op};
        request.insert(request.end(), data.begin(), data.end());
        return request;
    }
    // The data of the one answer to a read of code and item.
    Bytes Read(BYTE code, BYTE item = 0) {
        auto records = Ask(Request(code, item, kSimRead, {}));
        // One byte 0xEE marks a missing, repeated or too short answer. It differs from empty data,
        // which is a valid reading of an unassigned entry.
        if (records.size() != 1 || records[0].size() < 5) return {0xEE};
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][3], item);
        // Status 0 is expected here, so a test of a refused read has to use Ask and look at the
        // record itself.
        EXPECT_EQ(records[0][4], 0x00) << "status";
        return Bytes(records[0].begin() + 5, records[0].end());
    }
    WORD Write(BYTE code, BYTE item, const Bytes& data) {
        auto records = Ask(Request(code, item, kSimWrite, data));
        // A write answer is five bytes of head and a two-byte result, high byte first; 0xEEEE
        // stands for anything else.
        if (records.size() != 1 || records[0].size() != 7 || records[0][4] != 0x10) return 0xEEEE;
        return WORD(records[0][5] << 8 | records[0][6]);
    }
};

// The number of attribute data bytes expected of a model at a version.
struct VersionLength {
    const char* model;
    const char* version;
    size_t attributes;
};
class SimIsdnAttributes : public ::testing::TestWithParam<VersionLength> {};

TEST_P(SimIsdnAttributes, ReadAndWrittenAtTheVersionsLength) {
    IsdnSession s(GetParam().model, GetParam().version);
    const size_t length = GetParam().attributes;
    EXPECT_EQ(SimIsdnHandler::AttributeBytes(s.system), length);
    ASSERT_EQ(s.Read(0x01).size(), length);
    const Bytes changed(length, 3);
    EXPECT_EQ(s.Write(0x01, 0, changed), kSimResultOk);
    EXPECT_EQ(s.Read(0x01), changed);
    // One byte short and one byte long are both refused. They are filled with 0 instead of 3, so a
    // write taken by mistake would show in the read after it.
    for (size_t other : {length - 1, length + 1}) {
        EXPECT_EQ(s.Write(0x01, 0, Bytes(other, 0)), kSimResultRefused) << other << " bytes";
        EXPECT_EQ(s.Read(0x01), changed);
    }
}

// The length does not simply grow with the version: 22 bytes at 2.2Ag, 19 at 2.2Ah and 2.2Ca, 21
// at 2.2Cb.
INSTANTIATE_TEST_SUITE_P(SimVersions, SimIsdnAttributes,
                         ::testing::Values(VersionLength{"VARO-S", "2.2Ag", 22}, VersionLength{"VARO-M", "2.2Ah", 19},
                                           VersionLength{"VARO-L", "2.2Ca", 19}, VersionLength{"VARO-S", "2.2Cb", 21}));

TEST(SimIsdnItems, ColpEntriesAreKeptOneByOne) {
    IsdnSession s("VARO-M", "2.2Ah");
    EXPECT_EQ(s.Read(0x03, 0), (Bytes{1, 2, 12}));
    // An unassigned entry is still answered with status 0, only without digits.
    EXPECT_EQ(s.Read(0x03, 49), Bytes{});
    // Ten digits fill an entry; the eleven tried below are refused.
    EXPECT_EQ(s.Write(0x03, 49, {9, 10, 11, 12, 1, 2, 3, 4, 5, 6}), kSimResultOk);
    EXPECT_EQ(s.Read(0x03, 49), (Bytes{9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.Read(0x03, 48), Bytes{}) << "a neighbour keeps its own";
    EXPECT_EQ(s.Write(0x03, 49, Bytes(11, 1)), kSimResultRefused) << "eleven digits";
    EXPECT_EQ(s.Write(0x03, 0, Bytes(10, 0xFF)), kSimResultOk);
    EXPECT_EQ(s.Read(0x03, 0), Bytes{}) << "ten bytes 0xFF clear the entry";
    // Entries run from 0 to 49. Past them the answer is item and status 0x02 alone, which the
    // length 2 counts.
    EXPECT_EQ(s.Ask(s.Request(0x03, 50, kSimRead, {})), (std::vector<Bytes>{{0x26, 0x04, 0x02, 50, 0x02}}));
}

// The item names the entry in a write, but a read of item 0 brings the whole table, one record per
// entry. From 2.2Ag to 2.2Ah the layout gains a flag byte between the three values and the digits.
TEST(SimIsdnItems, MsnTableAnswersEveryEntryOrTheAssignedOnesInTheVersionsLayout) {
    for (const char* version : {"2.2Ag", "2.2Ah"}) {
        SCOPED_TRACE(version);
        IsdnSession s("VARO-S", version);
        const bool flag = std::string(version) == "2.2Ah";
        // Entry 7: CO line 40, DID index 999, sub number 3, [flag on], "12".
        Bytes written{0, 40, 0x03, 0xE7, 0, 3};
        if (flag) written.push_back(1);
        written.insert(written.end(), {1, 2});
        EXPECT_EQ(s.Write(0x05, 7, written), kSimResultOk);
        // Keeps the values, and the flag where there is one, drops the digits "12" and puts 21 in
        // their place: 27 bytes in all, or 28 with the flag.
        Bytes tooLong(written.begin(), written.begin() + (flag ? 7 : 6));
        tooLong.resize(tooLong.size() + 21, 1);
        EXPECT_EQ(s.Write(0x05, 8, tooLong), kSimResultRefused) << "21 digits";
        // Four bytes make only two of the three two-byte values.
        EXPECT_EQ(s.Write(0x05, 8, {0, 1, 0, 1}), kSimResultRefused) << "without its three values";

        auto all = s.Ask(s.Request(0x05, 0, kSimRead, {}));
        ASSERT_EQ(all.size(), size_t(SimIsdnHandler::kMsnEntries));
        for (size_t entry = 0; entry < all.size(); ++entry) ASSERT_EQ(all[entry][3], entry) << "the item is the entry";
        // Item and status add 2 to the written bytes: 8 + 2 = 10, or 11 with the flag.
        Bytes record7{0x26, 0x06, BYTE(written.size() + 2), 7, 0};
        record7.insert(record7.end(), written.begin(), written.end());
        EXPECT_EQ(all[7], record7);
        // An entry never written has 0xFFFF for line and DID index, 0x00FF for the sub number, and
        // no digits. The length is filled in below, as it is 8 without the flag and 9 with it.
        Bytes empty{0x26, 0x06, 0, 9, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF};
        if (flag) empty.push_back(0);
        empty[2] = BYTE(empty.size() - 3);
        EXPECT_EQ(all[9], empty);

        SimIsdnHandler::AnswerAssignedMsnOnly(s.system, true);
        auto assigned = s.Ask(s.Request(0x05, 0, kSimRead, {}));
        // Entries 0 and 1 are assigned from the start and 7 was written above; the refused writes
        // left 8 unassigned.
        ASSERT_EQ(assigned.size(), 3u);
        EXPECT_EQ(assigned[0][3], 0);
        EXPECT_EQ(assigned[1][3], 1);
        EXPECT_EQ(assigned[2], record7);
    }
}

TEST(SimIsdnItems, RefusalsHoldForEveryRow) {
    IsdnSession s("VARO-L", "2.2Cb");
    SimFaults faults;
    // A fault is keyed by group and code together: 0x2605 is code 0x05 of group 0x26, whatever the
    // item.
    faults.refuseRead = {0x2601, 0x2605};
    faults.refuseWrite = {0x2603, 0x2605};
    s.system.SetFaults(faults);
    // A refused table read gives a single record with the status, not one per entry.
    EXPECT_EQ(s.Ask(s.Request(0x05, 0, kSimRead, {})), (std::vector<Bytes>{{0x26, 0x06, 0x02, 0x00, 0x03}}));
    EXPECT_EQ(s.Ask(s.Request(0x01, 0, kSimRead, {})).size(), 1u);
    EXPECT_EQ(s.Ask(s.Request(0x01, 0, kSimRead, {}))[0][4], kSimStatusRefused);
    EXPECT_EQ(s.Write(0x03, 1, {1}), kSimResultRefused);
    EXPECT_EQ(s.Write(0x05, 1, Bytes(27, 0)), kSimResultRefused);
    s.system.SetFaults({});
    // Entry 1 starts empty, so the digit 1 sent above would show here had it been kept.
    EXPECT_EQ(s.Read(0x03, 1), Bytes{}) << "a refused write changed the entry";
}
}  // namespace
