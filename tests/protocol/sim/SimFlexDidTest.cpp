// The simulated system's side of the flexible DID table (2A 09): an entry kept as two
// halves and answered in the layout of the MPB version, what each layout refuses, and the
// table-wide writes of each half.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimTblHandler.h"
#include "core/SimVersion.h"

namespace {
using SimTblHandler::kFlexDid;

struct FlexDidSession : SimLinkSession {
    explicit FlexDidSession(const char* version) {
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    std::vector<Bytes> Ask(BYTE item, BYTE op, const Bytes& data) {
        Bytes request{0x2A, 0x09, BYTE(data.size() + 2), item, op};
        request.insert(request.end(), data.begin(), data.end());
        return SimLinkSession::Ask(request);
    }
    // The write answer's index and result; 0xEEEE when there is no single answer.
    WORD Write(BYTE item, const Bytes& data) {
        auto records = Ask(item, kSimWrite, data);
        if (records.size() != 1 || records[0].size() != 9 || records[0][4] != 0x10) return 0xEEEE;
        EXPECT_EQ(Bytes(records[0].begin() + 5, records[0].begin() + 7), Bytes(data.begin(), data.begin() + 2))
            << "the index before the result";
        return WORD(records[0][7] << 8 | records[0][8]);
    }
};

Bytes Record(Bytes head, size_t size) {
    head.resize(size, 0);
    return head;
}

TEST(SimFlexDid, FromMpb2_0BaAnEntryIsTwoHalvesReadAsTwoRecords) {
    FlexDidSession s("2.0Ba");
    // Entry 1 as the system starts: the day to station 201 (packed), the night to voice-mail 5.
    auto records = s.Ask(0, kSimRead, {0x00, 0x01});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], Record({0x2A, 0x0A, 31, 1, 0, 0x00, 0x01, 1, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 3, 0, 5}, 34));
    EXPECT_EQ(records[1], Record({0x2A, 0x0A, 25, 2, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'M', 'A', 'I', 'N'}, 28));

    // A station 2345, a Net Number on the reroute, a name of 11.
    EXPECT_EQ(s.Write(1, Record({0x03, 0xE7, 1, 0x09, 0x29}, 29)), kSimResultOk);
    EXPECT_EQ(s.Write(2, Record({0x03, 0xE7, 9, 0x12, 0xC0, 0, 0, 0, 0, 0, 0, 'A', 'B'}, 23)), kSimResultOk);
    records = s.Ask(0, kSimRead, {0x03, 0xE7});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Bytes(records[0].begin() + 5, records[0].begin() + 10), (Bytes{0x03, 0xE7, 1, 0x23, 0x45}));
    EXPECT_EQ(Bytes(records[1].begin() + 7, records[1].begin() + 18),
              (Bytes{9, 0x12, 0xC0, 0, 0, 0, 0, 0, 0, 'A', 'B'}));

    struct Refused {
        const char* name;
        BYTE item;
        Bytes data;
    };
    const Refused refused[] = {
        {"index 1000", 1, Record({0x03, 0xE8}, 29)},
        {"first half of 28 bytes", 1, Record({0x00, 0x02}, 28)},
        {"second half of 11 bytes", 2, Record({0x00, 0x02}, 11)},
        {"kind 10", 1, Record({0x00, 0x02, 10}, 29)},
        {"item 0", 0, Record({0x00, 0x02}, 29)},
    };
    for (const Refused& r : refused) EXPECT_EQ(s.Write(r.item, r.data), kSimResultRefused) << r.name;

    // A read of an index the table lacks is refused with the index after the status, so
    // that the record is long enough to be read.
    records = s.Ask(0, kSimRead, {0x03, 0xE8});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Bytes{0x2A, 0x0A, 0x04, 0x00, 0x02, 0x03, 0xE8}));
}

TEST(SimFlexDid, BelowMpb2_0BaAnEntryIsOneRecordOfValuesAndAName) {
    FlexDidSession s("2.0Ab");
    const Bytes read = Record({0x00, 0x01}, 29);
    auto records = s.Ask(0, kSimRead, read);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], Record({0x2A, 0x0A, 31, 0, 0, 0x00, 0x01, 0, 1, 0x02, 0x01, 0, 3, 0, 5, 0, 0, 0, 0, 0, 0, 0,
                                  0, 'M', 'A', 'I', 'N'},
                                 34));

    // Day station 2345, reroute hunt 1, the name "DID".
    Bytes entry = Record({0x00, 0x07, 0, 1, 0x09, 0x29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 'D', 'I', 'D'}, 29);
    EXPECT_EQ(s.Write(0, entry), kSimResultOk);
    records = s.Ask(0, kSimRead, Record({0x00, 0x07}, 29));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], Record({0x2A, 0x0A, 31, 0, 0, 0x00, 0x07, 0, 1, 0x23, 0x45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                  1, 'D', 'I', 'D'},
                                 34));

    EXPECT_EQ(s.Write(0, Record({0x00, 0x07, 0, 9}, 29)), kSimResultRefused) << "no Net Number below 2.0Ba";
    EXPECT_EQ(s.Write(0, Record({0x00, 0x07}, 28)), kSimResultRefused) << "28 bytes";
    EXPECT_EQ(s.Write(1, Record({0x00, 0x07}, 29)), kSimResultRefused) << "item 1";

    // The whole table deleted, then initialised: entry 1 is as it started again.
    EXPECT_EQ(s.Write(0, Record({0xFF, 0xFF}, 29)), kSimResultOk);
    records = s.Ask(0, kSimRead, read);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], Record({0x2A, 0x0A, 31, 0, 0, 0x00, 0x01}, 34));
    EXPECT_EQ(s.Write(0, Record({0xFF, 0xEE}, 29)), kSimResultOk);
    records = s.Ask(0, kSimRead, read);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Bytes(records[0].end() - 11, records[0].end() - 7), (Bytes{'M', 'A', 'I', 'N'}));
}

TEST(SimFlexDid, EachHalfOfATableWideWriteTouchesItsOwnFields) {
    FlexDidSession s("2.2Ca");
    EXPECT_EQ(s.Write(2, Record({0xFF, 0xFF}, 23)), kSimResultOk) << "delete, second half";
    auto records = s.Ask(0, kSimRead, {0x00, 0x01});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][7], 1) << "the day stays with the first half";
    EXPECT_EQ(records[1], Record({0x2A, 0x0A, 25, 2, 0, 0x00, 0x01}, 28)) << "no name";
    EXPECT_EQ(s.Write(2, Record({0xFF, 0xEE}, 11)), kSimResultOk) << "initialise, second half of 11 bytes";
    records = s.Ask(0, kSimRead, {0x00, 0x01});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][16], 'M');

    SimFaults faults;
    faults.refuseWrite = {kFlexDid};
    faults.refuseRead = {kFlexDid};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Write(1, Record({0x00, 0x01}, 29)), kSimResultRefused);
    records = s.Ask(0, kSimRead, {0x00, 0x01});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Bytes{0x2A, 0x0A, 0x04, 0x00, kSimStatusRefused, 0x00, 0x01}));
}
}  // namespace
