/*
 * Checks the table of station numbers by port for each system category and plan type, against
 * expectations worked out separately by PortsOf and DefaultPlanOf. The table asks a callback for
 * the category, which sets its capacity, while SetPlanType fixes the count of ports that may be
 * written. Tests therefore set the category first, then the plan type, and only then fill, clear
 * or write entries. Ports count from 1, and an entry without a number reads as -1.
 */
#include "shell/StationNumberTable.h"

#include <gtest/gtest.h>

#include "shell/ConnectedSystem.h"

namespace {
constexpr int kCategories[] = {
    SystemCategory::VaroMOffice, SystemCategory::VaroSOffice, SystemCategory::VaroMHotel,
    SystemCategory::VaroSHotel,  SystemCategory::VaroLOffice, SystemCategory::VaroLHotel,
};

int PortsOf(int category) {
    switch (category) {
    case SystemCategory::VaroSOffice:
    case SystemCategory::VaroSHotel: return 128;
    case SystemCategory::VaroLOffice:
    case SystemCategory::VaroLHotel: return 600;
    default: return 300;
    }
}

// The default numbering: how many ports get a number, and the number of port 1.
struct Plan {
    int filled;
    int firstNumber;
};
// Plan 6 always numbers 70 ports, 10 to 79. Plan 7 stops at 200 ports only where the model has
// 300; the smaller and larger models are filled completely. Plan types outside 1 to 8 number
// nothing.
Plan DefaultPlanOf(int planType, int category) {
    const int ports = PortsOf(category);
    switch (planType) {
    case 1: case 2: case 3: case 8: return {ports, 100};
    case 4: return {ports, 700};
    case 5: return {ports, 200};
    case 6: return {70, 10};
    case 7: return {ports == 300 ? 200 : ports, 100};
    default: return {0, 0};
    }
}

// A table whose system category the test can change, as a new MPB version would.
class StationNumberTableTest : public ::testing::Test {
protected:
    int m_category = SystemCategory::VaroMOffice;
    // The callback reads m_category at the time of the call, so assigning that field is enough to
    // change the model under an existing table.
    CStationNumberTable m_table{[this] { return m_category; }};
};

TEST_F(StationNumberTableTest, DefaultNumberingForEveryPlanTypeAndModel) {
    for (int category : kCategories) {
        for (int planType = 0; planType <= 9; ++planType) {
            SCOPED_TRACE(testing::Message() << "category " << category << ", plan type " << planType);
            m_category = category;
            CStationNumberTable table{[this] { return m_category; }};
            // The count is not always the number of ports filled: plan types 0 and 9 keep the full
            // port count although FillDefault gives out no numbers.
            const int expectedCount = planType == 6 ? 70 : planType == 7 && PortsOf(category) == 300 ? 200
                                                                                                 : PortsOf(category);
            EXPECT_EQ(table.SetPlanType(planType), PortsOf(category)) << "SetPlanType returns the capacity";
            EXPECT_EQ(table.GetCount(), expectedCount);
            EXPECT_EQ(table.GetPlanType(), planType);

            const Plan plan = DefaultPlanOf(planType, category);
            EXPECT_EQ(table.FillDefault(), plan.filled);
            int wrong = 0;
            // Ports beyond the filled range are read too and must hold -1. The loop gives up after
            // three wrong ports, so one bad plan does not flood the output.
            for (int port = 1; port <= CStationNumberTable::kMaxEntries && wrong < 3; ++port) {
                const int expected = port <= plan.filled ? plan.firstNumber + port - 1 : -1;
                if (table.GetEntry(port) != expected) {
                    ++wrong;
                    ADD_FAILURE() << "port " << port << " holds " << table.GetEntry(port) << ", expected " << expected;
                }
            }
        }
    }
}

TEST_F(StationNumberTableTest, PlanSevenOnVaroSAndVaroM) {
    m_category = SystemCategory::VaroSOffice;
    EXPECT_EQ(m_table.SetPlanType(7), 128);
    EXPECT_EQ(m_table.GetCount(), 128);
    EXPECT_EQ(m_table.FillDefault(), 128);
    EXPECT_EQ(m_table.GetEntry(1), 100);
    EXPECT_EQ(m_table.GetEntry(128), 227);

    // SetPlanType is called again because the count was fixed at 128 for the previous model. Ports
    // 201 to 300 are within the new capacity but get no number.
    m_category = SystemCategory::VaroMOffice;
    m_table.SetPlanType(7);
    EXPECT_EQ(m_table.GetCount(), 200);
    EXPECT_EQ(m_table.FillDefault(), 200);
    EXPECT_EQ(m_table.GetEntry(200), 299);
    EXPECT_EQ(m_table.GetEntry(201), -1);
    EXPECT_EQ(m_table.GetEntry(300), -1);
}

TEST_F(StationNumberTableTest, SetEntryStaysWithinTheCount) {
    m_table.SetPlanType(6);
    m_table.Clear();
    ASSERT_EQ(m_table.GetCount(), 70);

    // A write needs a port from 1 to the count and a number other than 0 and 0xFFFF. Port 71 is
    // refused although the capacity is 300. The refused 555 rows must come before the one that
    // stores 555, since Contains searches the whole table and would find it.
    const struct {
        int index, number;
        bool stored;
    } cases[] = {
        {0, 555, false},  {-3, 555, false}, {71, 555, false}, {601, 555, false}, {5, 0xFFFF, false},
        {5, 0, false},    {1, 555, true},   {70, 556, true},  {5, 4321, true},
    };
    for (const auto& c : cases) {
        m_table.SetEntry(c.index, c.number);
        EXPECT_EQ(m_table.Contains(c.number), c.stored ? 1 : 0) << "SetEntry(" << c.index << ", " << c.number << ")";
        if (c.stored) {
            EXPECT_EQ(m_table.IndexOf(c.number), c.index);
        }
    }
    for (int port = 71; port <= CStationNumberTable::kMaxEntries; ++port)
        ASSERT_EQ(m_table.GetEntry(port), -1) << "port " << port;
}

// The port after the last one is refused, so for a 128-port model 4128 is found at port 128 and
// 5000 nowhere.
TEST_F(StationNumberTableTest, SetEntryReachesTheLastPortOfEveryModel) {
    for (int category : kCategories) {
        m_category = category;
        m_table.SetPlanType(1);
        m_table.Clear();
        const int last = PortsOf(category);
        m_table.SetEntry(last, 4000 + last);
        m_table.SetEntry(last + 1, 5000);
        EXPECT_EQ(m_table.IndexOf(4000 + last), last) << "category " << category;
        EXPECT_EQ(m_table.Contains(5000), 0) << "category " << category;
    }
}

TEST_F(StationNumberTableTest, IndexOfAndContains) {
    m_table.SetPlanType(1);
    m_table.FillDefault();
    EXPECT_EQ(m_table.IndexOf(100), 1) << "the number in the first entry";
    EXPECT_EQ(m_table.IndexOf(399), 300);
    EXPECT_EQ(m_table.IndexOf(400), CStationNumberTable::kNotFound);
    EXPECT_EQ(m_table.IndexOf(99), 0xFFFF);
    EXPECT_EQ(m_table.Contains(250), 1);
    EXPECT_EQ(m_table.Contains(400), 0);

    // By default 150 belongs to port 51, so this write makes a duplicate and the lower port is the
    // one found. Renumbering port 51 then leaves that answer unchanged.
    m_table.SetEntry(10, 150);
    EXPECT_EQ(m_table.IndexOf(150), 10) << "the first entry holding the number wins";
    m_table.SetEntry(51, 777);
    EXPECT_EQ(m_table.IndexOf(150), 10);
}

TEST_F(StationNumberTableTest, CapacityFollowsTheCurrentCategory) {
    m_category = SystemCategory::VaroLHotel;
    m_table.SetPlanType(1);
    m_table.FillDefault();
    EXPECT_EQ(m_table.IndexOf(699), 600);

    // A VARO-S version is stored: only the first 128 entries count from now on.
    m_category = SystemCategory::VaroSHotel;
    EXPECT_EQ(m_table.GetCapacity(), 128);
    EXPECT_EQ(m_table.IndexOf(699), CStationNumberTable::kNotFound);
    EXPECT_EQ(m_table.IndexOf(227), 128);
    // Lookups and Clear stop at the current capacity, but GetEntry does not: port 129 still shows
    // 228 from the earlier fill of 600.
    m_table.Clear();
    EXPECT_EQ(m_table.Contains(100), 0);
    EXPECT_EQ(m_table.GetEntry(129), 228) << "Clear leaves the entries beyond the capacity";
}

TEST_F(StationNumberTableTest, UnknownPlanTypeLeavesTheTableCleared) {
    m_table.SetPlanType(1);
    m_table.FillDefault();
    m_table.SetPlanType(0);
    EXPECT_EQ(m_table.FillDefault(), 0);
    EXPECT_EQ(m_table.Contains(100), 0);
    // Empty entries hold -1 and the search matches them like any number, so looking for -1 in a
    // cleared table finds port 1.
    EXPECT_EQ(m_table.IndexOf(-1), 1);
}

// Without a callback the capacity is 300, and ports outside the table read as -1, just like empty
// ones.
TEST(StationNumberTableWithoutSourceTest, AssumesVaroM) {
    CStationNumberTable table;
    EXPECT_EQ(table.GetCapacity(), 300);
    EXPECT_EQ(table.GetEntry(1), -1) << "no station before the first log-on";
    EXPECT_EQ(table.GetEntry(0), -1);
    EXPECT_EQ(table.GetEntry(601), -1);
}
}  // namespace
