// The simulated system's side of the system items (group 0x24): the attribute items
// as long as the system's MPB version makes them, written only at that length.
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

#include "SimSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "core/SimRecord.h"
#include "core/SimVersion.h"

namespace {
struct SysSession : SimLinkSession {
    SysSession(const char* model, const char* version) : SimLinkSession(*FindSimModel(model)) {
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    // The data bytes of the one read answer of code.
    Bytes Read(BYTE code) {
        auto records = Ask({0x24, code, 0x02, 0x00, 0x00});
        if (records.size() != 1 || records[0].size() < 5) return {};
        EXPECT_EQ(records[0][1], code + 1);
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][4], 0x00) << "status";
        return Bytes(records[0].begin() + 5, records[0].end());
    }
    Bytes Write(BYTE code, const Bytes& data) {
        Bytes request{0x24, code, BYTE(data.size() + 2), 0x00, 0x10};
        request.insert(request.end(), data.begin(), data.end());
        auto records = Ask(request);
        return records.size() == 1 ? records[0] : Bytes{};
    }
};

Bytes Answer(BYTE code, WORD result) { return {0x24, BYTE(code + 1), 0x04, 0x00, 0x10, 0x00, BYTE(result)}; }

struct VersionLengths {
    const char* model;
    const char* version;
    size_t attribute1;
    size_t attribute2;
};

class SimSysItemsByVersion : public ::testing::TestWithParam<VersionLengths> {};

TEST_P(SimSysItemsByVersion, AttributesReadAndWriteAtTheVersionsLength) {
    const VersionLengths& v = GetParam();
    SysSession s(v.model, v.version);
    const struct {
        BYTE code;
        size_t length;
    } items[] = {{0x01, v.attribute1}, {0x03, v.attribute2}};
    for (const auto& item : items) {
        SCOPED_TRACE(testing::Message() << "request 24 " << int(item.code));
        const Bytes seeded = s.Read(item.code);
        ASSERT_EQ(seeded.size(), item.length);

        Bytes changed(item.length, 1);
        changed[0] = 0;
        EXPECT_EQ(s.Write(item.code, changed), Answer(item.code, kSimResultOk));
        EXPECT_EQ(s.Read(item.code), changed);

        // One byte more or less than the layout is refused and changes nothing.
        for (size_t length : {item.length - 1, item.length + 1}) {
            EXPECT_EQ(s.Write(item.code, Bytes(length, 0)), Answer(item.code, kSimResultRefused)) << length;
            EXPECT_EQ(s.Read(item.code), changed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SimVersions, SimSysItemsByVersion,
    ::testing::Values(VersionLengths{"VARO-S", "2.0Bz", 13, 14}, VersionLengths{"VARO-M", "2.0Ce", 13, 16},
                      VersionLengths{"VARO-L", "2.2Ag", 13, 16}, VersionLengths{"VARO-S", "2.2Ah", 13, 17},
                      VersionLengths{"VARO-M", "2.2Be", 15, 17}, VersionLengths{"VARO-L", "2.2Fa", 15, 17},
                      VersionLengths{"VARO-M-Hotel", "2.2Fb", 16, 17}, VersionLengths{"VARO-L", "3.0Aa", 16, 17}));

TEST(SimSysItems, TheLengthByteIsNotReadTheLayoutIs) {
    SysSession s("VARO-M", "2.2Be");
    // Fifteen data bytes under a length byte that counts ten: taken by the layout.
    Bytes request{0x24, 0x01, 0x0C, 0x00, 0x10};
    Bytes data(15, 0);
    data[3] = 9;
    request.insert(request.end(), data.begin(), data.end());
    EXPECT_EQ(s.Ask(request), (std::vector<Bytes>{Answer(0x01, kSimResultOk)}));
    EXPECT_EQ(s.Read(0x01), data);
}

TEST(SimSysItems, AWriteAtAnOlderVersionKeepsTheLaterFields) {
    SysSession s("VARO-S", "2.2Fb");
    const Bytes seeded = s.Read(0x01);
    ASSERT_EQ(seeded.size(), 16u);
    s.system.SetVersionText(SimVersionTextAt(s.system.Model(), "2.2Ah"));
    EXPECT_EQ(s.Write(0x01, Bytes(13, 0)), Answer(0x01, kSimResultOk));
    s.system.SetVersionText(SimVersionTextAt(s.system.Model(), "2.2Fb"));
    Bytes expected(13, 0);
    expected.insert(expected.end(), seeded.begin() + 13, seeded.end());
    EXPECT_EQ(s.Read(0x01), expected);
}

TEST(SimSysItems, RefusalsAndOtherItems) {
    SysSession s("VARO-M", "2.2Ah");
    const Bytes before = s.Read(0x03);
    SimFaults faults;
    faults.refuseRead = {0x2403};
    faults.refuseWrite = {0x2401, 0x2403};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Ask({0x24, 0x03, 0x02, 0x00, 0x00}), (std::vector<Bytes>{{0x24, 0x04, 0x04, 0x00, 0x03, 0x00, 0x00}}));
    EXPECT_EQ(s.Write(0x03, Bytes(17, 0)), Answer(0x03, kSimResultRefused));
    EXPECT_EQ(s.Read(0x01).size(), 13u) << "only the reads of 24 03 are refused";
    EXPECT_EQ(s.Write(0x01, Bytes(13, 0)), Answer(0x01, kSimResultRefused));
    s.system.SetFaults({});
    EXPECT_EQ(s.Read(0x03), before) << "a refused write changed the item";
    EXPECT_EQ(s.Read(0x01).size(), 13u);
    // The items have no entries: item 1 is not one of them.
    EXPECT_EQ(s.Ask({0x24, 0x01, 0x02, 0x01, 0x00}), (std::vector<Bytes>{{0x24, 0x02, 0x04, 0x01, 0x02, 0x00, 0x00}}));
}

TEST(SimSysItems, TheModemKeepsItsKindAndAnswersAStationInPackedDecimal) {
    for (const char* model : {"VARO-S", "VARO-L"}) {
        SCOPED_TRACE(model);
        SysSession s(model, "2.2Fb");
        const WORD lastLine = WORD(SimCoLinesOf(s.system.Model()));
        const struct {
            Bytes written;  // kind and number, 16 bits each
            WORD result;
            Bytes read;     // what a read answers afterwards (empty: as before)
        } cases[] = {
            {{0x00, 0x02, 0x00, 0x23}, kSimResultOk, {0x00, 0x02, 0x00, 0x23}},
            {{0x00, 0x04, 0x00, 0xC9}, kSimResultOk, {0x00, 0x04, 0x02, 0x01}},  // 201 binary in, 0x0201 out
            {{0x00, 0x02, BYTE(lastLine >> 8), BYTE(lastLine)}, kSimResultOk, {0x00, 0x02, BYTE(lastLine >> 8), BYTE(lastLine)}},
            {{0x00, 0x02, BYTE((lastLine + 1) >> 8), BYTE(lastLine + 1)}, kSimResultRefused, {}},
            {{0x00, 0x02, 0x00, 0x00}, kSimResultRefused, {}},
            {{0x00, 0x04, 0x0F, 0x9F}, kSimResultRefused, {}},  // 3999, no station
            {{0x00, 0x01, 0x00, 0xC9}, kSimResultRefused, {}},  // a kind the system does not take
            {{0x00, 0x02, 0x00}, kSimResultRefused, {}},
        };
        Bytes shown = s.Read(0x17);
        EXPECT_EQ(shown, (Bytes{0x00, 0x02, 0x00, 0x01})) << "CO line 1 to start with";
        for (const auto& c : cases) {
            EXPECT_EQ(s.Write(0x17, c.written), Answer(0x17, c.result));
            if (!c.read.empty()) shown = c.read;
            EXPECT_EQ(s.Read(0x17), shown);
        }
    }
}

TEST(SimSysItems, MusicKeepsFiveStationsAndAnswersThemInPackedDecimal) {
    SysSession s("VARO-M", "2.2Fb");
    EXPECT_EQ(s.Read(0x19), Bytes(13, 0));
    // Sources 1, 2, 3 and stations 201 and 202: the rest of the five stay empty.
    EXPECT_EQ(s.Write(0x19, {1, 2, 3, 0x00, 0xC9, 0x00, 0xCA}), Answer(0x19, kSimResultOk));
    const Bytes shown{1, 2, 3, 0x02, 0x01, 0x02, 0x02, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(s.Read(0x19), shown);
    const Bytes refused[] = {
        {1, 2},                                    // no ICM channel
        {1, 2, 3, 0x00},                           // half a station
        {1, 2, 3, 0x0F, 0x9F},                     // 3999, no station
        {1, 2, 3, 0, 201, 0, 202, 0, 203, 0, 204, 0, 205, 0, 206},  // six stations
    };
    for (const Bytes& data : refused) {
        EXPECT_EQ(s.Write(0x19, data), Answer(0x19, kSimResultRefused)) << data.size() << " bytes";
        EXPECT_EQ(s.Read(0x19), shown);
    }
}

TEST(SimSysItems, DisplayRatioSmdrAndDateAreTakenAtTheirLengthWithinTheirBounds) {
    SysSession s("VARO-S", "2.2Fb");
    Bytes smdr = s.Read(0x25);
    ASSERT_EQ(smdr.size(), 25u);
    Bytes longestCount = smdr, timer250 = smdr, count6 = smdr, timer251 = smdr;
    longestCount[3] = 15;
    timer250[9] = 250;
    count6[3] = 6;
    timer251[9] = 251;
    const struct {
        BYTE code;
        Bytes written;
        WORD result;
    } cases[] = {
        {0x15, {1, 0, 200}, kSimResultOk},  // a language the page's table may lack: kept as written
        {0x15, {1, 0}, kSimResultRefused},
        {0x23, {2}, kSimResultOk},
        {0x23, {3}, kSimResultRefused},
        {0x25, longestCount, kSimResultOk},
        {0x25, timer250, kSimResultOk},
        {0x25, count6, kSimResultRefused},
        {0x25, timer251, kSimResultRefused},
        {0x25, Bytes(24, 7), kSimResultRefused},
        {0x27, {23, 59, 12, 31, 99}, kSimResultOk},
        {0x27, {13, 5, 2, 29, 4}, kSimResultOk},
        {0x27, {24, 0, 1, 1, 0}, kSimResultRefused},
        {0x27, {0, 60, 1, 1, 0}, kSimResultRefused},
        {0x27, {0, 0, 13, 1, 0}, kSimResultRefused},
        {0x27, {0, 0, 1, 0, 0}, kSimResultRefused},
        {0x27, {0, 0, 1, 1, 100}, kSimResultRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request 24 " << std::hex << int(c.code));
        const Bytes before = s.Read(c.code);
        EXPECT_EQ(s.Write(c.code, c.written), Answer(c.code, c.result));
        EXPECT_EQ(s.Read(c.code), c.result == kSimResultOk ? c.written : before);
    }
}

// One answer per station port: the station and its partner in packed decimal.
std::vector<std::pair<WORD, WORD>> Pairs(SysSession& s) {
    std::vector<std::pair<WORD, WORD>> pairs;
    for (const Bytes& r : s.Ask({0x24, 0x29, 0x02, 0x00, 0x00})) {
        EXPECT_EQ(r.size(), 9u);
        if (r.size() == 9) pairs.emplace_back(WORD(r[5] << 8 | r[6]), WORD(r[7] << 8 | r[8]));
    }
    return pairs;
}
Bytes PairWrite(WORD master, WORD slave) {
    return {0x24, 0x29, 0x06, 0x00, 0x10, BYTE(master >> 8), BYTE(master), BYTE(slave >> 8), BYTE(slave)};
}
WORD PartnerShown(const std::vector<std::pair<WORD, WORD>>& pairs, WORD packedStation) {
    for (const auto& [station, partner] : pairs)
        if (station == packedStation) return partner;
    return 0;
}

TEST(SimSysItems, LinkedPairsAreHeldFromBothSides) {
    for (const auto& [model, ports] : {std::pair{"VARO-S", 128u}, {"VARO-M", 300u}, {"VARO-L", 600u}}) {
        SCOPED_TRACE(model);
        SysSession s(model, "2.2Ah");
        auto pairs = Pairs(s);
        ASSERT_EQ(pairs.size(), ports) << "one answer per station port";
        EXPECT_EQ(pairs[0], (std::pair<WORD, WORD>{0x0100, 0xFFFF})) << "nobody linked to start with";

        EXPECT_EQ(s.Ask(PairWrite(201, 202)), (std::vector<Bytes>{Answer(0x29, kSimResultOk)}));
        pairs = Pairs(s);
        EXPECT_EQ(PartnerShown(pairs, 0x0201), 0x0202);
        EXPECT_EQ(PartnerShown(pairs, 0x0202), 0x0201);

        // Linking 203 with 202 leaves 201 without its partner.
        EXPECT_EQ(s.Ask(PairWrite(203, 202)), (std::vector<Bytes>{Answer(0x29, kSimResultOk)}));
        pairs = Pairs(s);
        EXPECT_EQ(PartnerShown(pairs, 0x0201), 0xFFFF);
        EXPECT_EQ(PartnerShown(pairs, 0x0203), 0x0202);

        // 0xFFFF unlinks both; a station with itself, or no station, is refused.
        EXPECT_EQ(s.Ask(PairWrite(202, 0xFFFF)), (std::vector<Bytes>{Answer(0x29, kSimResultOk)}));
        EXPECT_EQ(PartnerShown(Pairs(s), 0x0203), 0xFFFF);
        for (const auto& [master, slave] : {std::pair<WORD, WORD>{204, 204}, {204, 9999}, {9999, 0xFFFF}})
            EXPECT_EQ(s.Ask(PairWrite(master, slave)), (std::vector<Bytes>{Answer(0x29, kSimResultRefused)}))
                << master << " " << slave;
    }
}

TEST(SimSysItems, LinkedPairRefusals) {
    SysSession s("VARO-S", "2.2Ah");
    SimFaults faults;
    faults.refuseRead = {0x2429};
    faults.refuseWrite = {0x2429};
    s.system.SetFaults(faults);
    const auto refused = s.Ask({0x24, 0x29, 0x02, 0x00, 0x00});
    ASSERT_EQ(refused.size(), 128u) << "a refusal for every answer due";
    EXPECT_EQ(refused[0], (Bytes{0x24, 0x2A, 0x04, 0x00, 0x03, 0x00, 0x00}));
    EXPECT_EQ(s.Ask(PairWrite(201, 202)), (std::vector<Bytes>{Answer(0x29, kSimResultRefused)}));
    s.system.SetFaults({});
    EXPECT_EQ(PartnerShown(Pairs(s), 0x0201), 0xFFFF) << "a refused write linked nothing";
}
}  // namespace

namespace {
// The CIDU map's CO numbers as the records of a read carry them, parts joined.
std::vector<WORD> MapOf(const std::vector<Bytes>& records) {
    std::vector<WORD> numbers;
    for (const Bytes& r : records)
        for (size_t at = 5; at + 1 < r.size(); at += 2) numbers.push_back(WORD(r[at] << 8 | r[at + 1]));
    return numbers;
}
}  // namespace

TEST(SimSysItems, TheCiduMapIsReadInPartsAndWrittenPartByPart) {
    for (const auto& [model, ports] : {std::pair{"VARO-S", 40}, {"VARO-M", 200}, {"VARO-L", 400}}) {
        SCOPED_TRACE(model);
        SysSession s(model, "2.2Ah");
        const std::vector<Bytes> read = s.Ask({0x24, 0x31, 0x02, 0x00, 0x00});
        ASSERT_EQ(read.size(), size_t((ports + 24) / 25));
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i][4], i + 1 == read.size() ? 0x0F : 0x01) << "part " << i;
        std::vector<WORD> map = MapOf(read);
        ASSERT_EQ(int(map.size()), ports);
        EXPECT_EQ(map[0], 1);
        EXPECT_EQ(map[1], 2);

        // Part 2 carries ports 25 on; answered with its operation and the result.
        EXPECT_EQ(s.Ask({0x24, 0x31, 0x06, 0x02, 0x11, 0x00, 0x07, 0x00, 0x08}),
                  (std::vector<Bytes>{{0x24, 0x32, 0x04, 0x02, 0x11, 0x00, 0x00}}));
        // A CO line the model lacks, and part 3 past VARO-S's ports with a number, are refused.
        const WORD past = WORD(ports + 1);
        EXPECT_EQ(s.Ask({0x24, 0x31, 0x04, 0x01, 0x11, BYTE(past >> 8), BYTE(past)}),
                  (std::vector<Bytes>{{0x24, 0x32, 0x04, 0x01, 0x11, 0x00, 0x01}}));
        const Bytes lastPart{0x24, 0x31, 0x04, 0x03, 0x1F, 0x00, 0x05};
        EXPECT_EQ(s.Ask(lastPart)[0][6], ports == 40 ? 0x01 : 0x00);
        map = MapOf(s.Ask({0x24, 0x31, 0x02, 0x00, 0x00}));
        EXPECT_EQ(map[25], 7);
        EXPECT_EQ(map[26], 8);
        if (ports > 50) { EXPECT_EQ(map[50], 5); }

        // Initialising clears the attributes and the map.
        EXPECT_EQ(s.Ask({0x24, 0x2F, 0x06, 0x00, 0x10, 0, 1, 2, 1}).at(0), Answer(0x2F, kSimResultOk));
        EXPECT_EQ(s.Ask({0x24, 0x2F, 0x02, 0xFF, 0x10}),
                  (std::vector<Bytes>{{0x24, 0x30, 0x04, 0xFF, 0x10, 0x00, 0x00}}));
        EXPECT_EQ(s.Read(0x2F), (Bytes{1, 0, 1, 0}));
        EXPECT_EQ(MapOf(s.Ask({0x24, 0x31, 0x02, 0x00, 0x00}))[25], 0);
    }
}

TEST(SimSysItems, TheCiduAttributesAndTheDcobLineSettingsGoByVersion) {
    for (const auto& [version, attributes, settings] : {std::tuple{"2.0Ar", 3u, 3u}, {"2.2Ag", 4u, 3u}, {"2.2Ah", 4u, 4u}}) {
        SCOPED_TRACE(version);
        SysSession s("VARO-M", version);
        EXPECT_EQ(s.Read(0x2F).size(), attributes);
        EXPECT_EQ(s.Write(0x2F, Bytes(attributes + 1, 0)), Answer(0x2F, kSimResultRefused));
        // A range write sets every line; a range read answers the first line's.
        Bytes write{0x24, 0x2D, BYTE(6 + settings), 0x00, 0x10, 0x00, 0x03, 0x00, 0x05, 2, 1, 15};
        if (settings == 4) write.push_back(1);
        EXPECT_EQ(s.Ask(write), (std::vector<Bytes>{{0x24, 0x2E, 0x08, 0x00, 0x10, 0x00, 0x03, 0x00, 0x05, 0x00, 0x00}}));
        const auto read = s.Ask({0x24, 0x2D, 0x06, 0x00, 0x00, 0x00, 0x05, 0x00, 0x05});
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(Bytes(read[0].begin() + 9, read[0].end()), Bytes(write.begin() + 9, write.end()));
    }
}
