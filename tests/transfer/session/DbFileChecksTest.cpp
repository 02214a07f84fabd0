// An upload's file that holds another system's database: by the placement its header
// names, or by an image longer than the database of the chosen system's header.
#include <gtest/gtest.h>

#include <QFile>

#include "transfer/ToolFixture.h"
#include "common/app/TransferProfile.h"
#include "common/files/DbFile.h"
#include "common/session/DbFileChecks.h"

namespace {

TEST(DbFileChecks, AFileHoldingAnotherSystemsDatabaseIsRefusedNamingThatSystem) {
    ToolFixture tool(MertokTool());
    struct Case {
        const char* what;
        int chosen;      // Mertok's System Type: VARO-M 0, VARO-MX 1, VARO-S 2
        int headerType;  // whose placement the header names
        qint64 image;    // bytes after the header
        const char* refusal;
    };
    const Case cases[] = {
        {"the chosen system's database", 2, 2, 0x90000, ""},
        // Too short is the length check's to refuse.
        {"a database cut short", 2, 2, 0x8FFFF, ""},
        {"a VARO-M image under a VARO-S header", 2, 2, 0x170000,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again"},
        {"a VARO-MX image under a VARO-M header", 0, 0, 0x280000,
         "Selected DB file holds the database of a VARO-M Exp system. Select a VARO-M file again"},
        {"a byte beyond the database", 2, 2, 0x90001,
         "Selected DB file is longer than its database (DB Size = 0x90000, 0x90001 bytes after the header). "
         "Select a VARO-S file again"},
        {"a VARO-S header, padded, to a VARO-M", 0, 2, 0x170000,
         "Selected DB file holds the database of a VARO-S system. Select a VARO-M file again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferProfile::Write(TransferProfile::SystemType, c.chosen);
        const std::string path = tool.Folders().Path("SITE.USR").toStdString();
        CDbFile header(path.c_str(), c.headerType);
        ASSERT_EQ(header.MakeHeader("WQMUD-1.0Ah", "MP90002.2Ah", header.GetDbBase(), header.GetDbSize()), 1);
        ASSERT_TRUE(QFile::resize(QString::fromStdString(path), DbFileHeader::SIZE + c.image));
        CDbFile db(path.c_str(), c.chosen);
        EXPECT_STREQ(ForeignDatabaseRefusal(db).c_str(), c.refusal);
    }
}

}  // namespace
