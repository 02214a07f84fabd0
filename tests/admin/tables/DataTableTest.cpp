/*
 * Writes small value files into a private program folder, loads them through CDataTable and checks
 * the records, ranges, lookups and control fills that come out. A file has to be written before
 * its table is constructed, because the constructor does the reading. The first line gives the
 * number of slots, and the lines after it hold TAB-separated records. Load failures are seen
 * through the fixture's message boxes and its list of quit requests. The last two tests need no
 * files: they check how a path follows from a category and a stem, and how leading numbers are
 * read.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DataFolderFixture.h"
#include "shell/DataTable.h"
#include "shell/TabFields.h"

namespace {
// Stand-ins for the controls a page fills; each refuses entries beyond its capacity.
struct FakeCombo {
    std::vector<std::string> entries;
    size_t capacity = 1000;
    // Returns the new entry's position, or -2 when full, the value a Windows combo box gives when
    // it runs out of space.
    int AddString(const char* text) {
        if (entries.size() >= capacity) return -2;
        entries.emplace_back(text);
        return int(entries.size()) - 1;
    }
};
struct FakeList {
    std::vector<std::vector<std::string>> rows;
    size_t capacity = 1000;
    // Accepts a row only at the end, so a fill that skips or reorders rows is refused with -1.
    int InsertItem(int index, const char* text) {
        if (rows.size() >= capacity || index != int(rows.size())) return -1;
        rows.push_back({text});
        return index;
    }
    // The row must have been inserted first, or at() throws. The row grows as needed, since a new
    // one has only column 0.
    void SetItemText(int index, int column, const char* text) {
        auto& row = rows.at(size_t(index));
        if (row.size() <= size_t(column)) row.resize(size_t(column) + 1);
        row[size_t(column)] = text;
    }
};

using DataTableTest = DataFolderFixture;

// names and values run in parallel with one entry per slot, so an empty slot is listed as "" and
// 0.
struct ParseCase {
    const char* name;
    std::string file;
    std::vector<std::string> names;  // every slot, in order
    std::vector<int> values;
};

TEST_F(DataTableTest, RecordsAreParsedAsTheFileGivesThem) {
    // With two or three fields the second is the value; from four fields on it is the fourth, so
    // "A 1 2 3 4 5" gives 3. A line with fewer than two non-empty fields is skipped without using
    // up a slot, which lets B and C still fit a count of 3.
    const ParseCase cases[] = {
        {"two fields", "2\nDay\t3\nNight\t7\n", {"Day", "Night"}, {3, 7}},
        {"CR LF line ends", "2\r\nDay\t3\r\nNight\t7\r\n", {"Day", "Night"}, {3, 7}},
        {"last line without its line end", "2\nDay\t3\r\nNight\t7", {"Day", "Night"}, {3, 7}},
        {"TAB runs and TABs at the ends", "2\nNight Ring\t\t\t7\n\tDay\t3\t\n", {"Night Ring", "Day"}, {7, 3}},
        {"fewer lines than the count leave empty slots", "5\nA\t1\nB\t2\nC\t3\n", {"A", "B", "C", "", ""},
         {1, 2, 3, 0, 0}},
        {"lines beyond the count are ignored", "2\nA\t1\nB\t2\nC\t3\n", {"A", "B"}, {1, 2}},
        {"short lines take no slot", "3\nA\t1\n\nno tab here\n\t\t\nB\t2\nC\t3\n", {"A", "B", "C"}, {1, 2, 3}},
        {"count line read like atoi", "  2 records\nA\t1\nB\t2\n", {"A", "B"}, {1, 2}},
        {"non-numeric count gives no records", "many\nA\t1\n", {}, {}},
        {"negative count gives no records", "-3\nA\t1\n", {}, {}},
        {"non-numeric value reads as 0", "1\nA\tx\n", {"A"}, {0}},
        {"value read like atoi", "1\nA\t 12abc\n", {"A"}, {12}},
        {"three fields: name and value, no range", "1\nA\t5\t9\n", {"A"}, {5}},
        {"fields after the fourth are ignored", "1\nA\t1\t2\t3\t4\t5\n", {"A"}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so the table is constructed anew after the write.
        WriteDataFile("dataM/900.dat", c.file);
        CDataTable table(".\\dataM\\900.dat");
        // Stops here on a wrong count, because the loop below indexes the expected lists up to the
        // table's count.
        ASSERT_EQ(table.GetCount(), int(c.names.size()));
        CStringArray names;
        table.FillStringArray(names);
        for (int i = 0; i < table.GetCount(); ++i) {
            EXPECT_EQ(std::string(names[i].c_str()), c.names[size_t(i)]) << "slot " << i;
            EXPECT_EQ(table.ValueAt(i), c.values[size_t(i)]) << "slot " << i;
        }
    }
    // Odd content is not a load failure: even the counts "many" and -3 give an empty table with no
    // message and no quit request.
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_TRUE(m_quits.empty());
}

TEST_F(DataTableTest, FourFieldRecordsCarryTheirRange) {
    // The four fields are name, low, high and value, so Delay runs from 2 to 32 and has the value
    // 10.
    WriteDataFile("dataM/900.dat", "3\nDelay\t2\t32\t10\nAny\t4\nNegative\t-10\t-5\t1\n");
    CDataTable table(".\\dataM\\900.dat");
    EXPECT_EQ(table.LowAt(0), 2);
    EXPECT_EQ(table.HighAt(0), 32);
    EXPECT_EQ(table.ValueAt(0), 10);
    // Both bounds are inclusive, also when negative: -10 and -5 pass for record 2, while -11 and 0
    // do not.
    struct {
        int index, value;
        bool inRange;
    } checks[] = {
        {0, 2, true},   {0, 32, true},   {0, 1, false},   {0, 33, false},
        {1, 0, true},   {1, -7, true},   {1, 99999, true},  // a two-field record has no range
        {2, -10, true}, {2, -5, true},   {2, -11, false}, {2, 0, false},
        {-1, 5, false}, {3, 5, false},   // outside the table nothing is in range
    };
    for (const auto& c : checks)
        EXPECT_EQ(table.IsInRange(c.index, c.value), c.inRange) << "index " << c.index << " value " << c.value;
    // Bounds asked for outside the table read as 0, the same as for a record without a range.
    EXPECT_EQ(table.LowAt(-1), 0);
    EXPECT_EQ(table.HighAt(3), 0);
}

TEST_F(DataTableTest, LookupsFindTheFirstMatchAndStayInsideTheTable) {
    // Day and the value 3 both occur twice, so a lookup that did not stop at the first match would
    // show. ValueOfName("Day") is 3, not 9, yet the value 9 still leads to the later Day.
    WriteDataFile("dataM/900.dat", "4\nDay\t3\nNight\t7\nAlso three\t3\nDay\t9\n");
    CDataTable table(".\\dataM\\900.dat");
    EXPECT_EQ(table.IndexOfName("Night"), 1);
    EXPECT_EQ(table.IndexOfName("Day"), 0);
    EXPECT_EQ(table.IndexOfName("day"), -1) << "names compare case-sensitively";
    EXPECT_EQ(table.IndexOfName("Nigh"), -1);
    EXPECT_EQ(table.ValueOfName("Day"), 3);
    EXPECT_EQ(table.ValueOfName("Evening"), -1);
    EXPECT_EQ(table.IndexOfValue(3), 0);
    EXPECT_EQ(table.IndexOfValue(8), -1);
    EXPECT_EQ(table.NameOfValue(3), "Day");
    EXPECT_EQ(table.NameOfValue(9), "Day");
    EXPECT_TRUE(table.NameOfValue(8).IsEmpty());
    EXPECT_EQ(table.ValueAt(3), 9);
    EXPECT_EQ(table.ValueAt(4), -1) << "index count is outside the table";
    EXPECT_EQ(table.ValueAt(-1), -1) << "a page passes -1 when nothing is selected";
}

TEST_F(DataTableTest, EmptySlotsAreFoundByValueZero) {
    // One record for a count of 3 leaves slots 1 and 2 with an empty name and value 0. A search
    // for 0 or "" therefore lands on slot 1 instead of returning -1.
    WriteDataFile("dataM/900.dat", "3\nA\t5\n");
    CDataTable table(".\\dataM\\900.dat");
    EXPECT_EQ(table.IndexOfValue(0), 1);
    EXPECT_EQ(table.IndexOfName(""), 1);
}

TEST_F(DataTableTest, LongNamesAreCut) {
    std::string longName(300, 'x');
    std::string korean;
    // The name limit falls inside a three-byte character here. 255 bytes are 85 whole characters,
    // so the cut drops the partial one.
    for (int i = 0; i < 90; ++i) korean += "가";  // 270 bytes of three-byte characters
    WriteDataFile("dataM/900.dat", "2\n" + longName + "\t1\n" + korean + "\t2\n");
    CDataTable table(".\\dataM\\900.dat");
    CStringArray names;
    table.FillStringArray(names);
    EXPECT_EQ(names[0].GetLength(), CDataTable::kMaxNameLength);
    EXPECT_EQ(names[1].GetLength(), 255) << "cut at a character boundary";
    EXPECT_EQ(names[1], CString(korean.substr(0, 255)));
    // Cutting the name does not disturb the value that follows it on the line.
    EXPECT_EQ(table.ValueAt(1), 2);
}

TEST_F(DataTableTest, FillsPutRecordIAtPositionI) {
    // The count is one more than the records, so slot 3 is empty. It is still added to the
    // controls, which keeps a selected position equal to the record index.
    WriteDataFile("dataM/900.dat", "4\nDelay\t2\t32\t10\nMode\t4\nLast\t-1\t1\t0\n");
    CDataTable table(".\\dataM\\900.dat");

    FakeCombo combo;
    table.FillComboBox(combo);
    EXPECT_EQ(combo.entries, (std::vector<std::string>{"Delay", "Mode", "Last", ""}));

    FakeList list;
    // The second argument is the column that receives the range text; a record without a range
    // shows "0 ~ 0" there.
    table.FillListCtrlWithRange(list, 1);
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(list.rows[0], (std::vector<std::string>{"Delay", "2 ~ 32"}));
    EXPECT_EQ(list.rows[1], (std::vector<std::string>{"Mode", "0 ~ 0"}));
    EXPECT_EQ(list.rows[2], (std::vector<std::string>{"Last", "-1 ~ 1"}));

    FakeList plain;
    table.FillListCtrl(plain);
    ASSERT_EQ(plain.rows.size(), 4u);
    EXPECT_EQ(plain.rows[1], std::vector<std::string>{"Mode"});

    FakeCombo small;
    small.capacity = 2;
    table.FillComboBox(small);
    EXPECT_EQ(small.entries.size(), 2u) << "filling stops at the first refused entry";
    FakeList smallList;
    smallList.capacity = 1;
    // The fill has to stop at the refused second row, as setting a range text on a row that was
    // not inserted would throw in FakeList.
    table.FillListCtrlWithRange(smallList, 1);
    EXPECT_EQ(smallList.rows.size(), 1u);

    CStringArray names;
    // The array is not cleared first: one kept name and four slots, the empty one included, make
    // 5.
    names.Add("kept");
    table.FillStringArray(names);
    EXPECT_EQ(names.GetSize(), 5) << "names are appended";
    EXPECT_EQ(names[0], "kept");
}

TEST_F(DataTableTest, UnreadableFileShowsTheKoreanMessageAndAsksToQuit) {
    // A missing file, an empty file and a folder in place of a file are all treated as unreadable.
    for (const char* path : {".\\dataM\\404.dat", ".\\dataM\\empty.dat", ".\\dataM"}) {
        SCOPED_TRACE(path);
        WriteDataFile("dataM/empty.dat", "");
        // The fixture's records last for the whole test, so they are cleared to let each path
        // start from 0.
        m_boxes.Clear();
        m_quits.clear();
        CDataTable table(path);
        EXPECT_EQ(table.GetCount(), 0);
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.LastText(), "내부 데이터를 읽어 들일 수 없습니다.");
        EXPECT_EQ(m_boxes.Records()[0].type, MB_OK);
        ASSERT_EQ(m_quits.size(), 1u);
        EXPECT_EQ(m_quits[0].first, QuitMode::Posted) << "the program ends when its message loop next runs";
        // The page goes on with the empty table.
        EXPECT_EQ(table.ValueAt(0), -1);
        // With no slots even the empty name is not found, unlike in a table that has empty slots.
        EXPECT_EQ(table.IndexOfName(""), -1);
        EXPECT_FALSE(table.IsInRange(0, 0));
    }
}

TEST_F(DataTableTest, EveryFailingTableShowsItsOwnMessage) {
    // Neither file exists. The first failure does not silence the second, so two tables give two
    // messages and two quit requests.
    CDataTable first(".\\dataM\\1.dat");
    CDataTable second(".\\dataS\\2.dat");
    EXPECT_EQ(m_boxes.Count(), 2);
    EXPECT_EQ(m_quits.size(), 2u);
}

// Categories 32 and 64 lead to dataS, 96 and 112 to dataL, and the others listed, 0 and 80
// included, to dataM. The stems that exist only in dataM are compared whole: 114 goes there for
// category 32, but 1140 stays in dataS.
TEST(DataTablePathTest, ModelFolderFollowsTheSystemCategory) {
    struct {
        int category;
        const char* stem;
        const char* path;
    } cases[] = {
        {16, "141", ".\\dataM\\141.dat"},   {48, "141", ".\\dataM\\141.dat"},
        {32, "141", ".\\dataS\\141.dat"},   {64, "142_2", ".\\dataS\\142_2.dat"},
        {96, "141_1", ".\\dataL\\141_1.dat"}, {112, "141", ".\\dataL\\141.dat"},
        {0, "141", ".\\dataM\\141.dat"},    {80, "141", ".\\dataM\\141.dat"},
        // These exist only in dataM and serve every model.
        {32, "114", ".\\dataM\\114.dat"},   {96, "180", ".\\dataM\\180.dat"},
        {64, "181", ".\\dataM\\181.dat"},   {112, "182", ".\\dataM\\182.dat"},
        {32, "1140", ".\\dataS\\1140.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDataTable::PathFor(c.category, c.stem), c.path) << "category " << c.category << " stem " << c.stem;
    // The folder ends with its separator, so a file name can be appended directly.
    EXPECT_EQ(CDataTable::ModelFolder(32), ".\\dataS\\");
}

TEST(TabFieldsTest, LeadingNumbersReadLikeAtoi) {
    // Leading blanks and one sign are accepted, and reading stops at the first non-digit. The sign
    // must touch its digits, so "- 5" gives 0. Numbers too large for an int stop at its limits;
    // the lowest is written as -2147483647 - 1 because 2147483648 does not fit an int.
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},  {"  -7x", -7},  {"+3", 3},   {"", 0},          {"abc", 0},
        {"\t 9", 9}, {"- 5", 0},     {"12 34", 12}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(tabfields::LeadingInt(c.text), c.value) << '"' << c.text << '"';
}
}  // namespace
