// The tools' profile: each key's default on a first start, values kept across runs in
// the tool's own file, and the five-entry address histories.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "transfer/ToolFixture.h"
#include "common/app/TransferProfile.h"

namespace {

using namespace TransferProfile;

// Checks how profile items and address histories are stored and read back, inside a ToolFixture
// that gives each case a fresh settings folder and a CWinApp. The profile calls name no
// application, so the fixture is built first and stays alive around them. Values go in through
// Write and RememberAddress and come back through Get, ReadHistory and ReadHistoryOrder.
TEST(TransferProfile, AFirstStartReadsEveryDefault) {
    ToolFixture run(MertokTool());
    struct IntCase {
        const ProfileInt& item;
        int expected;
    };
    for (const IntCase& c : {IntCase{ConnectionType, 0}, IntCase{UpDownSelect, 0}, IntCase{SystemType, 0},
                             IntCase{VersionType, 0}, IntCase{Modem, -1}, IntCase{PortNumber, 0},
                             IntCase{BaudRate, 6}, IntCase{DbRange, 0}, IntCase{ResetCheck, 0}})
        EXPECT_EQ(Get(c.item), c.expected) << c.item.section << "/" << c.item.key;
    // A default passed by the caller wins over the item's own while the key is unwritten. The loop
    // above read 0 for this item, so the 2 also shows that reading does not store a default.
    EXPECT_EQ(Get(ConnectionType, 2), 2) << "the user information step's own default";
    EXPECT_EQ(Get(DbFileName), ".USR");
    EXPECT_EQ(Get(BinFileName), ".BIN");
    EXPECT_EQ(Get(DialNumber), "");
    EXPECT_EQ(Get(SystemName), "");
    for (const ProfileHistory* h : {&IpHistory, &NumberHistory}) {
        for (const CString& entry : ReadHistory(*h)) EXPECT_EQ(entry, "");
        EXPECT_EQ(ReadHistoryOrder(*h), 0);
    }
}

TEST(TransferProfile, EachToolKeepsItsSettingsInAFileNamedAfterItsRegistryKey) {
    for (const TransferTool* tool : {&MertokTool(), &PellanTool()}) {
        ToolFixture run(*tool);
        Write(SystemType, 2);
        Write(DbFileName, "/data/site.usr");
        // Restart replaces the CWinApp but keeps the temporary folder, so the reads below must
        // find the values in the file and not in memory.
        run.Restart();
        EXPECT_EQ(Get(SystemType), 2);
        EXPECT_EQ(Get(DbFileName), "/data/site.usr");
        const QFileInfo file(run.App().Profile().FilePath().toQString());
        EXPECT_EQ(file.fileName().toStdString(), std::string(tool->registryKey) + ".ini");
        EXPECT_TRUE(file.exists());
    }
}

TEST(TransferProfile, ANewAddressGoesFirstAndTheSixthDropsTheOldest) {
    ToolFixture run(MertokTool());
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"})
        RememberAddress(IpHistory, address, 3);
    // Each insertion pushes the others down one place, so the first address has reached entry 4.
    // The position 3 passed with each new address is not what ReadHistoryOrder returns.
    auto entries = ReadHistory(IpHistory);
    EXPECT_EQ(entries[0], "10.0.0.5");
    EXPECT_EQ(entries[4], "10.0.0.1");
    EXPECT_EQ(ReadHistoryOrder(IpHistory), 0) << "a new address is selected at the top";

    RememberAddress(IpHistory, "10.0.0.6", 2);
    entries = ReadHistory(IpHistory);
    const std::array<CString, 5> expected{"10.0.0.6", "10.0.0.5", "10.0.0.4", "10.0.0.3", "10.0.0.2"};
    EXPECT_EQ(entries, expected);
    for (const CString& entry : ReadHistory(NumberHistory)) EXPECT_EQ(entry, "") << "the dial numbers were touched";
}

TEST(TransferProfile, AKnownAddressKeepsTheOrderOfTheListAndRemembersTheSelection) {
    ToolFixture run(PellanTool());
    for (const char* number : {"0311", "0312", "0313"}) RememberAddress(NumberHistory, number, -1);
    const auto before = ReadHistory(NumberHistory);

    // The list reads 0313, 0312, 0311, so 1 is where 0312 already stands. A known number is not
    // moved to the front.
    RememberAddress(NumberHistory, "0312", 1);
    EXPECT_EQ(ReadHistory(NumberHistory), before);
    EXPECT_EQ(ReadHistoryOrder(NumberHistory), 1);

    RememberAddress(NumberHistory, "0311", -1);
    EXPECT_EQ(ReadHistoryOrder(NumberHistory), 1) << "no selection left the order alone";

    // The comparison is exact: another case is another address.
    RememberAddress(IpHistory, "host.example", 0);
    RememberAddress(IpHistory, "HOST.example", 0);
    EXPECT_EQ(ReadHistory(IpHistory)[0], "HOST.example");
    EXPECT_EQ(ReadHistory(IpHistory)[1], "host.example");
}

}  // namespace
