// The attribute list family: a page declared only as a table of status rows lists its
// value table's items, shows each reply element by its row's coding (version-gated
// rows show their fallback and read nothing), and writes the status column to the
// range the reply reported.
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/Paths.h"
#include "shell/AttributeListPage.h"
#include "shell/PageHelpers.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/PropertySheet.h"

namespace {

using platform::DialogDriver;

constexpr UINT kListTemplate = 9320;

constexpr StatusRow kRows[] = {
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Words, "|S|H|BOTH"},
    {StatusCoding::Number},
    {StatusCoding::Bcd},
    {StatusCoding::Chars, nullptr, 1, nullptr, nullptr, 3},
    {StatusCoding::Pair, "LIFO|FIFO", 1, "2.2Ah", "N/A"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Fb", "N/A"},
};

struct Sent {
    int operation, from, to;
    std::vector<int> bytes;
    bool operator==(const Sent&) const = default;
};

class CTestListPage : public CAttributeListPage {
public:
    CTestListPage() : CAttributeListPage(kListTemplate, "9111", kRows, RangeKind::Station) {}
    int Send(int operation, int from, int to, const CListCtrl* list) override {
        CByteArray bytes;
        if (list) ListColumnToBytes(bytes, *list, 1);
        sent.push_back({operation, from, to, std::vector<int>(bytes.begin(), bytes.end())});
        return 0;
    }
    std::vector<Sent> sent;
};

class CListSheet : public CPropertySheet {
public:
    CListSheet() : CPropertySheet("Station Base Program") { AddPage(&page); }
    CTestListPage page;
};

class AttributeListPageTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_data.isValid());
        QDir().mkpath(m_data.filePath("dataM"));
        std::ofstream(m_data.filePath("dataM/9111.dat").toStdString())
            << "8\nTone A\t0\nTone B\t0\nPickup\t0\nCount\t0\t99\t0\nCode\t0\nName\t0\nQueue\t0\nLate\t0\n";
        platform::SetProgramDirForTesting(m_data.path().toUtf8().constData());
        app->m_mpbVersion = "30002.2Ah";
        platform::RegisterDialogTemplate(AttributeListTemplate(
            kListTemplate, "Station Attribute", {{1619, nullptr}, {1616, nullptr}, {1617, nullptr}, {1618, nullptr}}));
        ASSERT_TRUE(sheet.Create());
        PumpEvents();
    }
    void TearDown() override {
        sheet.DestroyWindow();
        platform::SetProgramDirForTesting(nullptr);
        CaldraAppFixture::TearDown();
    }
    void Reply(std::vector<DWORD> elements) {
        CDWordArray reply;
        for (DWORD e : std::vector<DWORD>{0, 0}) reply.Add(e);
        for (DWORD e : elements) reply.Add(e);
        app->m_replyBuffer.Assign(reply);
        sheet.page.OnReceiveData();
    }
    std::vector<CString> Statuses() {
        DialogDriver d(sheet.page);
        std::vector<CString> cells;
        for (int row = 0; row < d.ListRowCount(kAttributeList); ++row) cells.push_back(d.ListCell(kAttributeList, row, 1));
        return cells;
    }

    QTemporaryDir m_data;
    CListSheet sheet;
};

TEST_F(AttributeListPageTest, ReplyFillsTheStatusColumnByEachRowsCodingAndApplyWritesItToTheRange) {
    DialogDriver d(sheet.page);
    EXPECT_EQ(d.ListRowCount(kAttributeList), 8) << "one row per value table record";
    EXPECT_EQ(d.ListCell(kAttributeList, 3, 0), "Count");
    EXPECT_FALSE(d.IsEnabled(kStatusSetting)) << "nothing to edit before a reply";

    EXPECT_EQ(sheet.page.RequestData(), TRUE);
    EXPECT_TRUE(sheet.page.sent.empty()) << "no range yet, nothing to read";

    Reply({5, 9, 0, 7, 2, 12, 0x25, 'A', 'B', 'C', 1, 1});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"OFF", "ON", "H", "12", "25", "ABC", "FIFO", "N/A"}));
    EXPECT_EQ(d.Text(kRangeFrom), "5");
    EXPECT_EQ(d.Text(kRangeTo), "9");
    EXPECT_TRUE(d.IsEnabled(kStatusSetting));

    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    EXPECT_EQ(sheet.page.sent[0], (Sent{int(kOperationWrite), 5, 9, {0, 1, 2, 12, 25, 0, 1, 0}}));

    EXPECT_EQ(sheet.page.RequestData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 2u);
    EXPECT_EQ(sheet.page.sent[1], (Sent{int(kOperationRead), 5, 9, {}})) << "a reload reads the range shown";
    app->CloseWaitDialog();
}

TEST_F(AttributeListPageTest, ApplyIsRefusedUntilAReplyHasShownTheRangeItWouldWrite) {
    EXPECT_EQ(sheet.page.ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(sheet.page.sent.empty()) << "Apply before a range wrote the table's placeholders";
    Reply({7});
    EXPECT_EQ(sheet.page.ApplyData(), FALSE) << "a reply without its range filled nothing";
    EXPECT_TRUE(sheet.page.sent.empty());

    Reply({5, 9, 0, 1});
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    EXPECT_EQ(sheet.page.sent[0].from, 5);
}

TEST_F(AttributeListPageTest, WordsWithoutAnEntryShowTheNumberAndAShortReplyKeepsTheRest) {
    Reply({1, 2, 1, 0, 3, 40, 0x1AA, 'X', 'Y', 'Z', 0});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"ON", "OFF", "BOTH", "40", "100", "XYZ", "LIFO", "N/A"}));
    Reply({1, 2, 0, 1, 9});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"OFF", "ON", "9", "40", "100", "XYZ", "LIFO", "N/A"}))
        << "a value no word stands for shows as its number; rows past the reply keep their status";
    Reply({7});
    EXPECT_EQ(DialogDriver(sheet.page).Text(kRangeFrom), "1") << "a reply without its range changed the range";
    EXPECT_EQ(sheet.page.m_to, 2);
}

TEST_F(AttributeListPageTest, TemplateIsLaidOutAutomaticallyWithTheFamilysControls) {
    const platform::DialogTemplate t =
        AttributeListTemplate(kListTemplate, "Station Attribute", {{1619, "#:r"}, {1616, "#:f"}, {1617, "#:t"}, {1618, "#:s"}});
    EXPECT_FALSE(t.IsPlaced());
    for (int id : {kAttributeList, kRangeSetting, kStatusSetting, kRangeFrom, kRangeTo})
        EXPECT_NE(t.Find(id), nullptr) << id;
    EXPECT_EQ(t.Find(1616)->key, "#:f");
    EXPECT_EQ(t.Find(1618)->text, "Status");
}

}  // namespace
