// The simulated system's side of the networking items (group 0x2C): each item as long as
// the model and MPB version make it, a CO line range answered from its first line and
// written to each, and no item at all on a hotel system or, for the attendant
// assignment, from 2.2Aa.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimNetworkHandler.h"
#include "core/SimRecord.h"
#include "core/SimVersion.h"

namespace {
struct NetworkSession : SimLinkSession {
    NetworkSession(const char* model, const char* version) : SimLinkSession(*FindSimModel(model)) {
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    static Bytes Request(BYTE code, BYTE op, const Bytes& data) {
        Bytes request{0x2C, code, BYTE(data.size() + 2), 0, op};
        request.insert(request.end(), data.begin(), data.end());
        return request;
    }
    // The one answer to a request: status and data.
    std::pair<BYTE, Bytes> Answer(BYTE code, BYTE op, const Bytes& data = {}) {
        auto records = Ask(Request(code, op, data));
        if (records.size() != 1 || records[0].size() < 5) return {0xEE, {}};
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
        EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(10, 1)).second, (Bytes{0x00, 0x01})) << "a write refused";
        return;
    }
    ASSERT_EQ(status, 0);
    ASSERT_EQ(data.size(), c.bytes);
    const Bytes changed(c.bytes, 4);
    EXPECT_EQ(s.Answer(c.code, kSimWrite, changed).second, (Bytes{0x00, 0x00}));
    EXPECT_EQ(s.Answer(c.code, kSimRead).second, changed);
    EXPECT_EQ(s.Answer(c.code, kSimWrite, Bytes(c.bytes + 1, 0)).second, (Bytes{0x00, 0x01}));
    EXPECT_EQ(s.Answer(c.code, kSimRead).second, changed);
}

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
        const size_t values = std::string_view(version) == "2.2Ah" ? 4 : 3;
        const Bytes range{0x01, 0x2C, 0x01, 0x2E};  // lines 300 to 302
        auto [status, data] = s.Answer(0x05, kSimRead, range);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(data.size(), 4 + values);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), range);
        EXPECT_EQ(data[4], 300 % 25) << "the first line's own group";

        Bytes write = range;
        write.insert(write.end(), values, 9);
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
}  // namespace
