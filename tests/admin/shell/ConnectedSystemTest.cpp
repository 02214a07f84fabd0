/*
 * Pins down how the admin program reads the connected system's stored version text and what it
 * derives from it. One group of tests turns the text into a system category and compares its
 * version part with a required one. Another feeds categories to the hotel check and the capacity
 * table. The last group works from the raw category code instead, for station group spans and for
 * how far the station list is searched. That list is global, so its tests run in a fixture that
 * puts it back.
 */
#include "shell/ConnectedSystem.h"

#include <gtest/gtest.h>

namespace {
// Caldra's copy of a version text: two characters, four of model code, then the version proper.
CString Version(const char* model, const char* version) { return CString("MP") + model + version; }

TEST(ConnectedSystemTest, SystemCategoryFromTheModelCode) {
    struct Case {
        CString mpbVersion;
        int expected;
    };
    // The model is read from the first digit in the text, wherever that stands, and two digits
    // decide it: "MP-xx-62" gives 62 and so VaroLHotel. With fewer than two digits, or a pair not
    // known, the result falls back to VaroMOffice.
    const Case cases[] = {
        {Version("3001", "2.2Ah"), SystemCategory::VaroMOffice},
        {Version("9001", "2.2Ah"), SystemCategory::VaroSOffice},
        {Version("8001", "2.2Ah"), SystemCategory::VaroMHotel},
        {Version("9201", "2.2Ah"), SystemCategory::VaroSHotel},
        {Version("6001", "2.2Ah"), SystemCategory::VaroLOffice},
        {Version("6201", "2.2Ah"), SystemCategory::VaroLHotel},
        {Version("9301", "2.2Ah"), SystemCategory::VaroMOffice},  // unknown model
        {Version("6101", "2.2Ah"), SystemCategory::VaroMOffice},
        {"", SystemCategory::VaroMOffice},
        {"MP", SystemCategory::VaroMOffice},
        {"MP6", SystemCategory::VaroMOffice},  // one model digit is not a model
        {"MP-xx-62", SystemCategory::VaroLHotel},
        {"92012.2Ah", SystemCategory::VaroSHotel},  // the model code at the very start
        {"X60002.2Ah", SystemCategory::VaroLOffice},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemCategory(c.mpbVersion), c.expected) << "version text \"" << c.mpbVersion.c_str() << "\"";
}

// The version reply carries two characters and the raw category code before
// the model code; Caldra keeps the text without those three.
TEST(ConnectedSystemTest, CategoryAndVersionGateReadTheSameModelCode) {
    const CString reply = CString("MP") + char(32) + "9000" + "2.2Ah";
    // Mid(3) drops "MP" and the raw code and leaves "90002.2Ah". A raw code can itself be a digit
    // character, as 48 is '0', and would then be taken for the start of the model code.
    const CString stored = reply.Mid(3);
    EXPECT_EQ(GetSystemCategory(stored), SystemCategory::VaroSOffice);
    EXPECT_EQ(IsMpbVersionAtLeast(stored, "2.2Ah"), 1);
    EXPECT_EQ(IsMpbVersionAtLeast(stored, "2.2Ai"), 0);
}

TEST(ConnectedSystemTest, HotelSystems) {
    for (int category : {SystemCategory::VaroMHotel, SystemCategory::VaroSHotel, SystemCategory::VaroLHotel})
        EXPECT_TRUE(IsHotelSystem(category)) << category;
    for (int category : {SystemCategory::VaroMOffice, SystemCategory::VaroSOffice, SystemCategory::VaroLOffice, 0})
        EXPECT_FALSE(IsHotelSystem(category)) << category;
}

TEST(ConnectedSystemTest, VersionComparisons) {
    struct Case {
        const char* stored;  // the version proper after the model code
        const char* required;
        int expected;
    };
    // The parts count from left to right: 2.2Ah reaches 2.0Ba because the minor number decides
    // before the capital letter, while 2.2Ba is out of its reach although 'h' comes after 'a'. By
    // the letter rule 'A' is a major of 1, so A.0Aa stays below 2.0Aa.
    const Case cases[] = {
        {"2.2Ah", "2.2Aa", 1}, {"2.2Ah", "2.0Ba", 1}, {"2.2Ah", "2.2Ba", 0}, {"2.2Ah", "2.2Ah", 1},
        {"2.2Ah", "2.2Fb", 0}, {"2.2Aa", "2.2Aa", 1}, {"2.0As", "2.2Aa", 0}, {"2.2Aa", "2.2Ab", 0},
        {"3.0Aa", "2.9Zz", 1}, {"1.9Zz", "2.0Aa", 0},
        // A major past 9 is written as a letter: 'C' counts as 3.
        {"C.0Aa", "2.2Fb", 1}, {"C.0Aa", "3.0Aa", 1}, {"C.0Aa", "3.0Ab", 0}, {"A.0Aa", "2.0Aa", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMpbVersionAtLeast(Version("9001", c.stored), c.required), c.expected)
            << "stored " << c.stored << ", required " << c.required;
    }
}

TEST(ConnectedSystemTest, NoStoredVersionReachesNoVersion) {
    EXPECT_EQ(IsMpbVersionAtLeast("", "0.0Aa"), 0) << "before the first log-on";
    // The required version is lower than those compared above, so a 0 here comes from the
    // incomplete text and not from the comparison.
    EXPECT_EQ(IsMpbVersionAtLeast("MP9001", "0.0Aa"), 0);
    EXPECT_EQ(IsMpbVersionAtLeast("MP90012.2A", "0.0Aa"), 0) << "eight characters from the first digit";
    EXPECT_EQ(IsMpbVersionAtLeast("MPxx", "0.0Aa"), 0);
    EXPECT_EQ(IsMpbVersionAtLeast("90012.2Ah", "2.2Ah"), 1) << "nine characters from the first digit are enough";
}

TEST(ConnectedSystemTest, CapacityTable) {
    struct Case {
        int category;
        int stations, flexPlanReplies, rackSlotReplies, linkStationPairReplies, highestCoLine, pageZoneOffset;
    };
    // Office and hotel variants of a size share their limits. A category outside the known ones,
    // here 0 and 7, gets the limits of the middle size.
    const Case cases[] = {
        {SystemCategory::VaroSOffice, 128, 128, 12, 128, 40, 10}, {SystemCategory::VaroSHotel, 128, 128, 12, 128, 40, 10},
        {SystemCategory::VaroLOffice, 600, 600, 54, 600, 400, 30}, {SystemCategory::VaroLHotel, 600, 600, 54, 600, 400, 30},
        {SystemCategory::VaroMOffice, 300, 300, 27, 300, 200, 30}, {SystemCategory::VaroMHotel, 300, 300, 27, 300, 200, 30},
        {0, 300, 300, 27, 300, 200, 30},                           {7, 300, 300, 27, 300, 200, 30},
    };
    for (const Case& c : cases) {
        const ModelCapacity& capacity = GetModelCapacity(c.category);
        EXPECT_EQ(capacity.stationCapacity, c.stations) << "category " << c.category;
        EXPECT_EQ(capacity.flexPlanReplies, c.flexPlanReplies) << "category " << c.category;
        EXPECT_EQ(capacity.rackSlotReplies, c.rackSlotReplies) << "category " << c.category;
        EXPECT_EQ(capacity.linkStationPairReplies, c.linkStationPairReplies) << "category " << c.category;
        EXPECT_EQ(capacity.highestCoLine, c.highestCoLine) << "category " << c.category;
        EXPECT_EQ(capacity.pageZoneOffset, c.pageZoneOffset) << "category " << c.category;
    }
}

TEST(ConnectedSystemTest, StationGroupSpanByRawCode) {
    // The span is inclusive: with raw code 32 it is 14, so groups 500 to 514 are valid and 515 is
    // not.
    EXPECT_EQ(IsValidStationGroup(500, 500, 32), 1);
    EXPECT_EQ(IsValidStationGroup(514, 500, 32), 1);
    EXPECT_EQ(IsValidStationGroup(515, 500, 32), 0);
    EXPECT_EQ(IsValidStationGroup(499, 500, 32), 0);

    struct Case {
        int rawCode;
        int span;
    };
    // Codes without a span of their own, such as 0 and 17, get 48.
    const Case cases[] = {{16, 47}, {32, 14}, {48, 23}, {64, 9}, {96, 47}, {112, 23}, {0, 48}, {17, 48}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidStationGroup(620 + c.span, 620, c.rawCode), 1) << "raw code " << c.rawCode;
        EXPECT_EQ(IsValidStationGroup(621 + c.span, 620, c.rawCode), 0) << "raw code " << c.rawCode;
    }
}

class KnownStationTest : public ::testing::Test {
protected:
    // Assigning the std::array copies its entries, so whatever a test writes into the global list
    // is undone in TearDown.
    void SetUp() override { m_saved = g_stationList; }
    void TearDown() override { g_stationList = m_saved; }

private:
    std::array<int, kStationListSize> m_saved{};
};

TEST_F(KnownStationTest, LooksAtTheFirstEntriesByRawCode) {
    // Entries left at -1 match no station asked for below. The filled ones lie on both sides of
    // the limits 128 and 300, plus entry 599, and hold 1000 plus their index.
    g_stationList.fill(-1);
    g_stationList[127] = 1127;
    g_stationList[128] = 1128;
    g_stationList[299] = 1299;
    g_stationList[300] = 1300;
    g_stationList[599] = 1599;

    struct Case {
        int rawCode;
        int lastKnown;  // the last entry looked at
    };
    // Raw code 32 finds station 1127 in entry 127 but not 1128 in the next one. Code 0 searches
    // through entry 599, like the large systems.
    const Case cases[] = {{32, 127}, {64, 127}, {16, 299}, {48, 299}, {96, 599}, {112, 599}, {0, 599}};
    for (const Case& c : cases) {
        for (int entry : {127, 128, 299, 300, 599}) {
            EXPECT_EQ(IsKnownStation(1000 + entry, c.rawCode), entry <= c.lastKnown ? 1 : 0)
                << "raw code " << c.rawCode << ", station in entry " << entry;
        }
        EXPECT_EQ(IsKnownStation(1001, c.rawCode), 0);
    }
}
}  // namespace
