// The simulated system's side of the database maintenance (groups 0x2F and 0x30): an
// initialisation forgets what was written to the part its code names, and only that
// part, answering its result; the reset answers, then ends the connection; every print
// is acknowledged.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimMaintenanceHandler.h"
#include "core/SimRecord.h"

namespace {
using SimMaintenanceHandler::kInitialise;

struct MaintenanceSession : SimLinkSession {
    MaintenanceSession() { Type("tovrek\r"); }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // The one answer to an initialisation: 2F 02, the code and the 16-bit result.
    Bytes Initialise(BYTE code) {
        auto records = Ask({0x2F, 0x01, code, 0x00});
        return records.size() == 1 ? records[0] : Bytes{};
    }
};

TEST(SimMaintenanceItems, EachInitialisationForgetsWhatItsCodeNamesAndNothingElse) {
    // A written item of each part, as (code of the part, request code). The other tables
    // (11) hold the flexible DID table (16) too.
    const struct {
        BYTE code;
        WORD requestCode;
    } parts[] = {{1, 0x210D}, {2, 0x2203}, {3, 0x2303}, {4, 0x2401}, {5, 0x2503}, {6, 0x2601},
                 {8, 0x2701}, {9, 0x2901}, {10, 0x2803}, {11, 0x2A01}, {12, 0x220B}, {13, 0x2C01},
                 {16, 0x2A09}, {17, 0x3101}};
    for (const auto& part : parts) {
        MaintenanceSession s;
        for (const auto& other : parts) s.Store().Set({other.requestCode, 1, 0}, {0xAB});
        EXPECT_EQ(s.Initialise(part.code), (Bytes{0x2F, 0x02, part.code, 0x00, 0x00})) << int(part.code);
        for (const auto& other : parts) {
            const bool forgotten = s.Store().Get({other.requestCode, 1, 0}) != Bytes{0xAB};
            const bool named = other.requestCode == part.requestCode || (part.code == 11 && other.code == 16);
            EXPECT_EQ(forgotten, named)
                << "code " << int(part.code) << ", item " << std::hex << other.requestCode;
        }
        EXPECT_FALSE(s.transport.dropped);
    }
    MaintenanceSession s;
    for (const auto& part : parts) s.Store().Set({part.requestCode, 1, 0}, {0xAB});
    // The reserved code changes nothing; "all" forgets every part.
    EXPECT_EQ(s.Initialise(7), (Bytes{0x2F, 0x02, 0x07, 0x00, 0x00}));
    EXPECT_EQ(s.Store().Get({0x2401, 1, 0}), Bytes{0xAB});
    EXPECT_EQ(s.Initialise(SimMaintenanceHandler::kAll), (Bytes{0x2F, 0x02, 0x0E, 0x00, 0x00}));
    for (const auto& part : parts) EXPECT_NE(s.Store().Get({part.requestCode, 1, 0}), Bytes{0xAB});
}

TEST(SimMaintenanceItems, ARefusedOrUnknownInitialisationAnswersOneAndChangesNothing) {
    MaintenanceSession s;
    s.Store().Set({0x2401, 0, 0}, {0xAB});
    SimFaults refuse;
    refuse.refuseWrite = {kInitialise};
    s.system.SetFaults(refuse);
    EXPECT_EQ(s.Initialise(4), (Bytes{0x2F, 0x02, 0x04, 0x00, 0x01}));
    EXPECT_EQ(s.Store().Get({0x2401, 0, 0}), Bytes{0xAB});
    s.system.SetFaults(SimFaults{});
    EXPECT_EQ(s.Initialise(0), (Bytes{0x2F, 0x02, 0x00, 0x00, 0x01}));
    EXPECT_EQ(s.Initialise(18), (Bytes{0x2F, 0x02, 0x12, 0x00, 0x01}));
    EXPECT_EQ(s.Store().Get({0x2401, 0, 0}), Bytes{0xAB});
    // A record with more than item and op is no initialisation.
    EXPECT_TRUE(s.Ask({0x2F, 0x01, 0x04, 0x00, 0x00}).empty());
}

TEST(SimMaintenanceItems, TheResetAnswersThenEndsTheConnection) {
    MaintenanceSession s;
    s.Store().Set({0x2401, 0, 0}, {0xAB});
    EXPECT_EQ(s.Initialise(SimMaintenanceHandler::kReset), (Bytes{0x2F, 0x02, 0x0F, 0x00, 0x00}));
    EXPECT_TRUE(s.transport.dropped);
    EXPECT_EQ(s.Store().Get({0x2401, 0, 0}), Bytes{0xAB}) << "a reset keeps the database";
}

TEST(SimMaintenanceItems, EveryPrintIsAcknowledged) {
    MaintenanceSession s;
    for (WORD code = SimMaintenanceHandler::kFirstPrint; code <= SimMaintenanceHandler::kLastPrint; code += 2) {
        const bool ranged = code == 0x3003 || code == 0x3005 || code == 0x3017;
        Bytes request{BYTE(code >> 8), BYTE(code), 0x00, 0x00};
        if (ranged) request.insert(request.end(), {0x00, 0x64, 0x00, 0x78});
        EXPECT_EQ(s.Ask(request), std::vector<Bytes>{(Bytes{0x30, BYTE(code + 1), 0x00, 0x00})}) << std::hex << code;
    }
    EXPECT_EQ(SimRequestsOf(s.system, 0x3003).at(0).data, (Bytes{0x00, 0x64, 0x00, 0x78}));
}
}  // namespace
