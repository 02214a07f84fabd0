// The simulated system's side of the system timers (group 0x27): each table read and
// written whole, PGM 181's as long as the system's MPB version makes it.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimSysTimerHandler.h"
#include "core/SimVersion.h"

namespace {
struct TimerSession : SimLinkSession {
    TimerSession(const char* model, const char* version) : SimLinkSession(*FindSimModel(model)) {
        system.SetVersionText(SimVersionTextAt(system.Model(), version));
        Type("tovrek\r");
    }
    // The timers of the one read answer of code.
    std::vector<WORD> Read(BYTE code) {
        auto records = Ask({0x27, code, 0x02, 0x00, 0x00});
        if (records.size() != 1 || records[0].size() < 5) return {};
        EXPECT_EQ(records[0][1], code + 1);
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][4], 0x00) << "status";
        std::vector<WORD> timers;
        for (size_t at = 5; at + 1 < records[0].size(); at += 2) timers.push_back(WORD(records[0][at] << 8 | records[0][at + 1]));
        return timers;
    }
    Bytes Write(BYTE code, const std::vector<WORD>& timers) {
        Bytes request{0x27, code, BYTE(2 * timers.size() + 2), 0x00, 0x10};
        for (WORD t : timers) request.insert(request.end(), {BYTE(t >> 8), BYTE(t)});
        auto records = Ask(request);
        return records.size() == 1 ? records[0] : Bytes{};
    }
};

Bytes Answer(BYTE code, WORD result) { return {0x27, BYTE(code + 1), 0x04, 0x00, 0x10, 0x00, BYTE(result)}; }

struct TimerCounts {
    const char* model;
    const char* version;
    size_t timers2;
};

class SimSysTimersByVersion : public ::testing::TestWithParam<TimerCounts> {};

TEST_P(SimSysTimersByVersion, EachTableReadsAndWritesWholeAtTheVersionsCount) {
    const TimerCounts& v = GetParam();
    TimerSession s(v.model, v.version);
    EXPECT_EQ(SimSysTimerHandler::Timers2Count(s.system), v.timers2);
    for (const auto& [code, count] : {std::pair<BYTE, size_t>{0x01, 22}, {0x03, v.timers2}, {0x05, 12}}) {
        SCOPED_TRACE(testing::Message() << "request 27 " << int(code));
        ASSERT_EQ(s.Read(code).size(), count);
        std::vector<WORD> changed(count);
        for (size_t i = 0; i < count; ++i) changed[i] = WORD(300 + i);
        EXPECT_EQ(s.Write(code, changed), Answer(code, kSimResultOk));
        EXPECT_EQ(s.Read(code), changed);
        // One timer more or fewer is refused and changes nothing.
        for (size_t n : {count - 1, count + 1}) {
            EXPECT_EQ(s.Write(code, std::vector<WORD>(n, 1)), Answer(code, kSimResultRefused)) << n;
            EXPECT_EQ(s.Read(code), changed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SimVersions, SimSysTimersByVersion,
                         ::testing::Values(TimerCounts{"VARO-S", "2.2Ag", 13}, TimerCounts{"VARO-M", "2.2Ah", 14},
                                           TimerCounts{"VARO-L", "2.2Az", 14}, TimerCounts{"VARO-S", "2.2Ba", 15},
                                           TimerCounts{"VARO-M", "2.2Fa", 15}, TimerCounts{"VARO-L", "2.2Fb", 16}));

TEST(SimSysTimers, RefusalsAndOtherItems) {
    TimerSession s("VARO-M", "2.2Fb");
    const std::vector<WORD> before = s.Read(0x05);
    SimFaults faults;
    faults.refuseRead = {0x2705};
    faults.refuseWrite = {0x2705};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Ask({0x27, 0x05, 0x02, 0x00, 0x00}), (std::vector<Bytes>{{0x27, 0x06, 0x04, 0x00, 0x03, 0x00, 0x00}}));
    EXPECT_EQ(s.Write(0x05, std::vector<WORD>(12, 1)), Answer(0x05, kSimResultRefused));
    EXPECT_EQ(s.Read(0x01).size(), 22u) << "only 27 05 is refused";
    s.system.SetFaults({});
    EXPECT_EQ(s.Read(0x05), before) << "a refused write changed the table";
    EXPECT_EQ(s.Ask({0x27, 0x01, 0x02, 0x01, 0x00}), (std::vector<Bytes>{{0x27, 0x02, 0x04, 0x01, 0x02, 0x00, 0x00}}))
        << "item 0 only";
}
}  // namespace
