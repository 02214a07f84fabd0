// The simulated system's side of the hotel items (group 0x2B): the attributes per
// payment bin, and per station the room attribute, the service station and the class
// of room rate, a range write setting every station of it and a range read answering
// its first station; the billing tables per bin; the office systems have none of them.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimHtlHandler.h"
#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "core/SimRecord.h"

namespace {
struct HotelSession : SimLinkSession {
    explicit HotelSession(const char* model) : SimLinkSession(*FindSimModel(model)) { Type("tovrek\r"); }
    // The length byte counts the data whatever goes with it: the system reads the record
    // by its layout.
    static Bytes Request(BYTE code, BYTE item, BYTE op, const Bytes& data, BYTE counted) {
        Bytes request{0x2B, code, counted, item, op};
        request.insert(request.end(), data.begin(), data.end());
        return request;
    }
    static Bytes Range(WORD from, WORD to, const Bytes& then = {}) {
        Bytes bytes{BYTE(from >> 8), BYTE(from), BYTE(to >> 8), BYTE(to)};
        bytes.insert(bytes.end(), then.begin(), then.end());
        return bytes;
    }
    // The range as the system answers it: station numbers in packed decimal.
    static Bytes Echoed(WORD from, WORD to, const Bytes& then = {}) {
        return Range(SimPackDecimal(from), SimPackDecimal(to), then);
    }
    // The one answer to a read: its status and its data.
    std::pair<BYTE, Bytes> Read(BYTE code, BYTE item, const Bytes& data = {}) {
        auto records = Ask(Request(code, item, kSimRead, data, BYTE(data.size() + 2)));
        if (records.size() != 1 || records[0].size() < 5) return {0xEE, {}};
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        return {records[0][4], Bytes(records[0].begin() + 5, records[0].end())};
    }
    // The result of a write, and what the answer carries before it.
    std::pair<WORD, Bytes> Write(BYTE code, BYTE item, const Bytes& data) {
        auto records = Ask(Request(code, item, kSimWrite, data, BYTE(data.size() + 2)));
        if (records.size() != 1 || records[0].size() < 7 || records[0][4] != 0x10) return {0xEEEE, {}};
        const size_t n = records[0].size();
        return {WORD(records[0][n - 2] << 8 | records[0][n - 1]), Bytes(records[0].begin() + 5, records[0].end() - 2)};
    }
};

class SimHotelItems : public ::testing::TestWithParam<const char*> {};

TEST_P(SimHotelItems, AttributesAreKeptPerPaymentBin) {
    HotelSession s(GetParam());
    EXPECT_EQ(s.Read(0x01, 0), (std::pair<BYTE, Bytes>{0, {1, 0, 1, 0, 1, 10}}));
    EXPECT_EQ(s.Read(0x01, 9), (std::pair<BYTE, Bytes>{0, {10, 9, 1, 1, 0, 9}}));
    const Bytes written{20, 23, 0, 1, 1, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(s.Write(0x01, 9, written).first, kSimResultOk);
    EXPECT_EQ(s.Read(0x01, 9).second, written);
    EXPECT_EQ(s.Read(0x01, 8).second, (Bytes{9, 8, 1, 0, 1, 8})) << "another bin keeps its own";
    // Fewer than the five attributes, or a payment method past seven digits.
    for (const Bytes& refused : {Bytes{1, 2, 3, 4}, Bytes{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 7, 8}})
        EXPECT_EQ(s.Write(0x01, 9, refused).first, kSimResultRefused) << refused.size() << " bytes";
    EXPECT_EQ(s.Read(0x01, 9).second, written);
    EXPECT_EQ(s.Read(0x01, 10).first, 0x02) << "bins are 0 to 9";
    // A read whose length byte counts data it does not carry is still answered.
    auto records = s.Ask(HotelSession::Request(0x01, 9, kSimRead, {}, 0x06));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][4], 0x00);
}

TEST_P(SimHotelItems, PerRoomItemsAreSetOnEveryStationOfTheRangeAndReadFromItsFirst) {
    HotelSession s(GetParam());
    struct Room {
        BYTE code;
        Bytes written;
        Bytes refused;  // a write of another length than the item's
    };
    const Bytes normal(13, 0);
    for (const Room& r : {Room{0x03, {1, 1}, {1}}, Room{0x05, {1, 'B', 'A', 'R'}, {}}, Room{0x05, normal, Bytes(14, 1)},
                          Room{0x07, {255}, {1, 2}}}) {
        SCOPED_TRACE(int(r.code));
        const auto neighbour = s.Read(r.code, 0, HotelSession::Range(104, 104));
        EXPECT_EQ(s.Write(r.code, 0, HotelSession::Range(101, 103, r.written)),
                  (std::pair<WORD, Bytes>{kSimResultOk, HotelSession::Echoed(101, 103)}));
        for (WORD station = 101; station <= 103; ++station)
            EXPECT_EQ(s.system.GroupStore<SimItemStore>().Get({WORD(0x2B00 | r.code), 0, station}), r.written);
        EXPECT_EQ(s.Read(r.code, 0, HotelSession::Range(102, 110)).second, HotelSession::Echoed(102, 110, r.written))
            << "the range is answered in packed decimal (110 as 01 10)";
        EXPECT_EQ(s.Read(r.code, 0, HotelSession::Range(104, 104)), neighbour) << "a station outside the range";
        EXPECT_EQ(s.Write(r.code, 0, HotelSession::Range(101, 103, r.refused)).first, kSimResultRefused);
        EXPECT_EQ(s.Read(r.code, 0, HotelSession::Range(101, 101)).second, HotelSession::Echoed(101, 101, r.written));
        EXPECT_EQ(s.Read(r.code, 0, HotelSession::Range(5000, 5010)).first, 0x02) << "a range without a station";
    }
}

TEST_P(SimHotelItems, BillingTablesAreKeptPerBin) {
    HotelSession s(GetParam());
    struct Table {
        BYTE code;
        BYTE lastBin;
        Bytes written;
        Bytes refused;  // a write the table cannot hold
    };
    Bytes roomRate{0x00, 0x98, 0x96, 0x80, 'S', 'U', 'I', 0, 0, 0, 0xAA, 0xFF, 1, 2, 3, 31};
    for (const Table& t : {Table{0x09, 19, roomRate, Bytes(15, 0)}, Table{0x0B, 5, {0x03, 0xE7, 1, 10, 5}, {1}},
                           Table{0x0B, 5, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, Bytes(9, 1)},
                           Table{0x0D, 99, {4, 'B', 'E', 'E', 'R'}, Bytes(14, 'A')},
                           Table{0x0F, 0, {7, 50, 5, 0, 7, 50, 10, 0, 12, 25}, Bytes(11, 1)},
                           Table{0x11, 31, {8, 17, 100}, {8, 17}}}) {
        SCOPED_TRACE(int(t.code));
        const auto neighbour = s.Read(t.code, t.lastBin - (t.lastBin > 0));
        EXPECT_EQ(s.Write(t.code, t.lastBin, t.written).first, kSimResultOk);
        EXPECT_EQ(s.Read(t.code, t.lastBin), (std::pair<BYTE, Bytes>{0, t.written}));
        if (t.lastBin > 0) {
            EXPECT_EQ(s.Read(t.code, t.lastBin - 1), neighbour) << "another bin keeps its own";
        }
        EXPECT_EQ(s.Write(t.code, t.lastBin, t.refused).first, kSimResultRefused);
        EXPECT_EQ(s.Read(t.code, t.lastBin).second, t.written);
        EXPECT_EQ(s.Read(t.code, t.lastBin + 1).first, 0x02) << "past the last bin";
    }
}

INSTANTIATE_TEST_SUITE_P(HotelModels, SimHotelItems, ::testing::Values("VARO-S-Hotel", "VARO-M-Hotel", "VARO-L-Hotel"));

TEST(SimHotelItemsOnOffice, OfficeSystemsHaveNoHotelItems) {
    for (const char* model : {"VARO-S", "VARO-M", "VARO-L"}) {
        SCOPED_TRACE(model);
        HotelSession s(model);
        EXPECT_EQ(s.Read(0x01, 0).first, 0x02);
        EXPECT_EQ(s.Read(0x07, 0, HotelSession::Range(101, 101)).first, 0x02);
        EXPECT_EQ(s.Read(0x09, 0).first, 0x02);
        EXPECT_EQ(s.Write(0x11, 0, {8, 17, 1}).first, kSimResultRefused);
        EXPECT_EQ(s.Write(0x01, 0, {1, 0, 1, 0, 1}).first, kSimResultRefused);
        EXPECT_EQ(s.Write(0x03, 0, HotelSession::Range(101, 101, {1, 1})).first, kSimResultRefused);
    }
}
}  // namespace
