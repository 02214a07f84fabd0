// The simulated system's side of the networking and VoIP items (groups 0x2C and 0x2D):
// each item as long as the model and MPB version make it, a CO line range answered from
// its first line and written to each, a numbering plan bin's and a VoIP board's tail
// after the version's bytes, and no item at all on a hotel system or, for the attendant
// assignment, from 2.2Aa.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimNetworkHandler.h"
#include "core/SimRecord.h"
#include "core/SimVersion.h"

namespace {
struct NetworkSession : SimLinkSession {
    // An unknown model name has no model to dereference, so every name passed here must be one
    // that FindSimModel knows.
    NetworkSession(const char* model, const char* version) : SimLinkSession(*FindSimModel(model)) {
        // The version text is set before the login, so every request of the session is answered
        // under the version the test names.
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    static Bytes Request(BYTE code, BYTE op, const Bytes& data, BYTE item = 0, BYTE group = 0x2C) {
        // The count covers the item, the op and the data: a four-byte line range gives 6. It is a
        // single byte, so at most 253 bytes of data fit.
        Bytes request{group, code, BYTE(data.size() + 2), item, op};
        request.insert(request.end(), data.begin(), data.end());
        return request;
    }
    // The one answer to a request: status and data.
    std::pair<BYTE, Bytes> Answer(BYTE code, BYTE op, const Bytes& data = {}, BYTE item = 0, BYTE group = 0x2C) {
        auto records = Ask(Request(code, op, data, item, group));
        // 0xEE stands for "not exactly one answer, or one too short for a status". The tests
        // compare the status with 0 or 2, so it can't pass for either.
        if (records.size() != 1 || records[0].size() < 5) return {0xEE, {}};
        // Group, code and the count itself are the three bytes left out: an answer with seven
        // bytes of data is 12 long and counts 9.
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        return {records[0][4], Bytes(records[0].begin() + 5, records[0].end())};
    }
};

struct ItemCase {
    const char* model;
    const char* version;
    BYTE code;
    size_t bytes;  // 0: the system has no such item
};
class SimNetworkItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(SimNetworkItems, ReadAndWrittenAtTheVersionsLengthOrRefused) {
    const ItemCase& c = GetParam();
    NetworkSession s(c.model, c.version);
    const auto [status, data] = s.Answer(c.code, kSimRead);
    if (c.bytes == 0) {
        EXPECT_EQ(status, 2) << "an item the system lacks";
        // A refused write shows in the data, as the 16-bit result 1, and not in the status. For
        // code 0x07 ten bytes is the length the item has on 2.1Zz, so there the refusal comes from
        // the missing item and not from a wrong length.
        EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(10, 1)).second, (Bytes{0x00, 0x01})) << "a write refused";
        return;
    }
    ASSERT_EQ(status, 0);
    ASSERT_EQ(data.size(), c.bytes);
    // The same byte throughout keeps the test independent of what the fields mean; only the length
    // and the read-back count.
    const Bytes changed(c.bytes, 4);
    EXPECT_EQ(s.Answer(c.code, kSimWrite, changed).second, (Bytes{0x00, 0x00}));
    EXPECT_EQ(s.Answer(c.code, kSimRead).second, changed);
    // One byte too many is refused whole. The read after it would show zeros if any part of the
    // refused write had been stored.
    EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(c.bytes + 1, 0)).second, (Bytes{0x00, 0x01}));
    EXPECT_EQ(s.Answer(c.code, kSimRead).second, changed);
}

// The rows sit on both sides of the limits: code 0x01 has 7 bytes on 2.2Bb and 8 on 2.2Bc, and
// code 0x07 is there on 2.1Zz but gone on 2.2Aa. The hotel rows use versions on which the office
// models do have items.
INSTANTIATE_TEST_SUITE_P(
    ModelsAndVersions, SimNetworkItems,
    ::testing::Values(ItemCase{"VARO-S", "2.2Bb", 0x01, 7}, ItemCase{"VARO-M", "2.2Bc", 0x01, 8},
                      ItemCase{"VARO-L", "2.2Ah", 0x03, 16}, ItemCase{"VARO-S", "2.1Zz", 0x07, 10},
                      ItemCase{"VARO-M", "2.2Aa", 0x07, 0}, ItemCase{"VARO-S-Hotel", "2.2Ah", 0x01, 0},
                      ItemCase{"VARO-M-Hotel", "2.2Ah", 0x03, 0}, ItemCase{"VARO-L-Hotel", "2.0Ba", 0x07, 0}));

TEST(SimNetworkCoLines, ARangeReadsItsFirstLineAndAWriteSetsEveryLine) {
    for (const char* version : {"2.2Ag", "2.2Ah"}) {
        SCOPED_TRACE(version);
        NetworkSession s("VARO-L", version);
        // A line has three values up to 2.2Ag and a fourth from 2.2Ah, so the read answers 7 or 8
        // bytes, the four of the range included.
        const size_t values = std::string_view(version) == "2.2Ah" ? 4 : 3;
        const Bytes range{0x01, 0x2C, 0x01, 0x2E};  // lines 300 to 302
        auto [status, data] = s.Answer(0x05, kSimRead, range);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(data.size(), 4 + values);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), range);
        EXPECT_EQ(data[4], 300 % 25) << "the first line's own group";

        Bytes write = range;
        write.insert(write.end(), values, 9);
        // The answer to a write repeats the range and puts the 16-bit result after it, so the
        // result is the last two bytes.
        EXPECT_EQ(s.Answer(0x05, kSimWrite, write).second, (Bytes{0x01, 0x2C, 0x01, 0x2E, 0x00, 0x00}));
        for (BYTE line : {0x2D, 0x2E}) {
            data = s.Answer(0x05, kSimRead, {0x01, line, 0x01, line}).second;
            EXPECT_EQ(Bytes(data.begin() + 4, data.end()), Bytes(values, 9)) << "line " << 0x100 + line;
        }
        write.push_back(1);
        EXPECT_EQ(s.Answer(0x05, kSimWrite, write).second.back(), 1) << "a value more than the version has";
    }
    NetworkSession hotel("VARO-L-Hotel", "2.2Ah");
    EXPECT_EQ(hotel.Answer(0x05, kSimRead, {0, 1, 0, 2}).first, 2);
}
struct TailCase {
    const char* version;
    BYTE group, code, item;
    size_t bytes;  // the version's bytes before the tail
    size_t tail;   // the most the tail holds
};
class SimNetworkTails : public ::testing::TestWithParam<TailCase> {};

TEST_P(SimNetworkTails, TheVersionsBytesThenATailOfItsOwnLength) {
    const TailCase& c = GetParam();
    NetworkSession s("VARO-L", c.version);
    // No tail, a short one and the longest: the answer must carry just the tail that was written,
    // neither padded to the maximum nor cut.
    for (size_t tail : {size_t(0), size_t(3), c.tail}) {
        // The version's bytes are 7 and the tail 9, so a boundary put in the wrong place shows in
        // the comparison.
        Bytes written(c.bytes, 7);
        written.insert(written.end(), tail, 9);
        EXPECT_EQ(s.Answer(c.code, kSimWrite, written, c.item, c.group).second.back(), 0) << tail << " after";
        EXPECT_EQ(s.Answer(c.code, kSimRead, {}, c.item, c.group).second, written) << tail << " after";
    }
    EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(c.bytes + c.tail + 1, 1), c.item, c.group).second.back(), 1)
        << "a tail too long";
    // This needs at least one fixed byte in each row; with 0 the unsigned length would wrap round.
    EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(c.bytes - 1, 1), c.item, c.group).second.back(), 1)
        << "short of the version's bytes";
}

// The items cover the ends of their ranges: 71 is the last bin, 0 the first, and 54 the last slot
// of the VARO-L rack. A bin's fixed part grows from 24 to 25 to 26 bytes over the versions, a
// board's from 16 to 21.
INSTANTIATE_TEST_SUITE_P(Versions, SimNetworkTails,
                         ::testing::Values(TailCase{"2.0Ba", 0x2C, 0x09, 71, 24, 16}, TailCase{"2.1Aa", 0x2C, 0x09, 3, 25, 16},
                                           TailCase{"2.2Ba", 0x2C, 0x09, 0, 26, 16}, TailCase{"2.0Ab", 0x2D, 0x01, 5, 16, 10},
                                           TailCase{"2.0Ba", 0x2D, 0x01, 54, 21, 10}));

// From 2.2Ah to below 2.2Ba a bin answers four addresses while a write with the system
// usage PSTN carries the first alone, which leaves the other three; a calling number,
// and any write on other versions, replaces the part whole.
TEST(SimNetworkPlan, AWriteOfTheFirstAddressLeavesTheOthersOnItsVersions) {
    // Four addresses of four bytes, each with its own second byte, so the answer shows which of
    // them were kept.
    const Bytes four{10, 1, 1, 1, 10, 2, 2, 2, 10, 3, 3, 3, 10, 4, 4, 4};
    const struct {
        const char* version;
        BYTE usage;
        Bytes held, written, answered;  // the address part
    } cases[] = {
        {"2.2Ah", 1, four, {10, 9, 9, 9}, {10, 9, 9, 9, 10, 2, 2, 2, 10, 3, 3, 3, 10, 4, 4, 4}},
        {"2.2Ah", 1, {}, {10, 9, 9, 9}, {10, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"2.2Ah", 0, {1, 2, 3, 4, 5}, {5, 10, 5}, {5, 10, 5}},
        {"2.2Ag", 1, four, {10, 9, 9, 9}, {10, 9, 9, 9}},
        {"2.2Ba", 1, four, {10, 9, 9, 9}, {10, 9, 9, 9}},
    };
    // The second row starts with no address held, so the three places the write leaves alone are
    // answered as zeros. In the third a shorter calling number replaces a longer one, and none of
    // the old digits may remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.usage ? " PSTN" : " NET"));
        NetworkSession s("VARO-M", c.version);
        const size_t fixed = SimNetworkHandler::NumberingPlanBytes(s.system);
        // The bin is put straight into the store with 26 bytes before the address part, whatever
        // the version. The record on the link has only the version's own number of them, hence the
        // separate cut to the fixed length below.
        Bytes held{255, 0xFF, 0xFF, c.usage};
        held.resize(26, 0);
        held.insert(held.end(), c.held.begin(), c.held.end());
        s.system.GroupStore<SimItemStore>().Set({SimNetworkHandler::kNumberingPlan, 5, 0}, held);
        Bytes written(held.begin(), held.begin() + long(fixed));
        written.insert(written.end(), c.written.begin(), c.written.end());
        ASSERT_EQ(s.Answer(0x09, kSimWrite, written, 5).second, (Bytes{0x00, 0x00}));
        Bytes answered(held.begin(), held.begin() + long(fixed));
        answered.insert(answered.end(), c.answered.begin(), c.answered.end());
        EXPECT_EQ(s.Answer(0x09, kSimRead, {}, 5).second, answered);
    }
}

TEST(SimNetworkPlan, BinsStartEmptyButTheFirst) {
    NetworkSession s("VARO-S", "2.2Ba");
    Bytes empty(26, 0);
    // Three 0xFF bytes and the rest zero are a bin without an entry; on 2.2Ba that is the 26 fixed
    // bytes with no tail.
    empty[0] = empty[1] = empty[2] = 0xFF;
    EXPECT_EQ(s.Answer(0x09, kSimRead, {}, 71).second, empty);
    const Bytes first = s.Answer(0x09, kSimRead).second;
    // 26 fixed bytes and a calling number of three digits. The size is asserted because the slices
    // below rely on it.
    ASSERT_EQ(first.size(), 29u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 3), (Bytes{1, 0x07, 0xD0}));
    // A zero digit is held as 10, so it differs from the zero bytes of an unused place.
    EXPECT_EQ(Bytes(first.end() - 3, first.end()), (Bytes{1, 10, 10})) << "the calling number 100";
    // Bins are numbered from 0, so 71 is the last of the 72.
    EXPECT_EQ(s.Answer(0x09, kSimRead, {}, 72).first, 2) << "no bin 72";
    NetworkSession hotel("VARO-S-Hotel", "2.2Ah");
    EXPECT_EQ(hotel.Answer(0x01, kSimRead, {}, 1, 0x2D).first, 2) << "no VoIP board on a hotel system";
}
}  // namespace
