/*
 * Writes small table files, loads them and checks what the item lookups and the search then
 * return. The lookups take no table argument: they read the one table the last load left, so a
 * test loads first and asks afterwards. Failed loads show up as a recorded message box and a
 * recorded quit, which lets the test go on and inspect what remains. The last test uses the real
 * data file instead and holds it against the category sheets.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DataFolderFixture.h"
#include "shell/CategoryPages.h"
#include "shell/ItemTable.h"

namespace {
class ItemTableTest : public DataFolderFixture {
protected:
    // Nothing is returned: a test sees a failed load through m_boxes and m_quits. Each call
    // overwrites the file and replaces the loaded table, so one test can load many.
    void Load(const std::string& file) {
        WriteDataFile("dataM/table.db", file);
        LoadItemTable();
    }
    // Takes a zero-based index. An index outside the table has an item count of 0, so it gives the
    // same empty list as a category without items; check GetCategoryCount() where the difference
    // matters.
    std::vector<int> Pgms(int categoryIndex) {
        std::vector<int> pgms;
        for (int i = 0; i < GetItemCount(categoryIndex); ++i) pgms.push_back(GetItemPgmAt(categoryIndex, i));
        return pgms;
    }
};

// The first line is the category count; each header then carries a name, a category number from 1
// and its item count. PGM 141 stands under both 2 and 3 on purpose, for the lookups by category
// and for the search.
const char* kSmallTable =
    "3\n"
    ";# Pre-Programmed\t1\t2\n"
    "100\tLocation Information\n"
    "101\tRACK Slot Assignment\n"
    ";# Station\t2\t1\n"
    "141\tCO Line Attribute l\n"
    ";# CO Line\t3\t2\n"
    "140\tCO Service Type\n"
    "141\tCO Line Attribute l\n";

TEST_F(ItemTableTest, ItemsAndTitlesComeFromTheirLines) {
    Load(kSmallTable);
    EXPECT_EQ(GetCategoryCount(), 3);
    EXPECT_EQ(Pgms(0), (std::vector<int>{100, 101}));
    EXPECT_EQ(Pgms(1), (std::vector<int>{141}));
    EXPECT_EQ(Pgms(2), (std::vector<int>{140, 141}));
    // The ...At calls take zero-based positions, while GetItemTitle takes the category number of
    // the header and a PGM: index 2 and number 3 are the same category.
    EXPECT_EQ(GetItemTitleAt(1, 0), "CO Line Attribute l(PGM 141)");
    EXPECT_EQ(GetItemTitle(3, 140), "CO Service Type(PGM 140)");
    EXPECT_EQ(GetItemTitle(1, 101), "RACK Slot Assignment(PGM 101)");
    EXPECT_TRUE(m_quits.empty());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(ItemTableTest, LookupsOutsideTheTableFindNothing) {
    Load(kSmallTable);
    EXPECT_EQ(GetItemCount(-1), 0);
    EXPECT_EQ(GetItemCount(3), 0);
    EXPECT_EQ(GetItemPgmAt(3, 0), -1);
    EXPECT_EQ(GetItemPgmAt(-1, 0), -1);
    // The first category holds two items, at 0 and 1, so 2 is the first position past its end.
    EXPECT_EQ(GetItemPgmAt(0, 2), -1);
    EXPECT_EQ(GetItemPgmAt(0, -1), -1);
    EXPECT_TRUE(GetItemTitleAt(0, 2).IsEmpty());
    EXPECT_TRUE(GetItemTitleAt(5, 0).IsEmpty());
    EXPECT_TRUE(GetItemTitle(3, 100).IsEmpty()) << "category 3 does not list PGM 100";
    EXPECT_TRUE(GetItemTitle(0, 100).IsEmpty());
    EXPECT_TRUE(GetItemTitle(4, 100).IsEmpty());
}

struct ParseCase {
    const char* name;
    std::string file;
    int categories;
    // Entry i belongs to category index i. {{}} expects one category without items, whereas {}
    // compares the category count alone.
    std::vector<std::vector<int>> pgms;
};

TEST_F(ItemTableTest, MalformedLinesAreSkipped) {
    // A header's count is a number of slots. In the case of the title cut to nothing, item 100
    // uses the only slot, so 101 is already beyond the count and the category ends up empty.
    const ParseCase cases[] = {
        {"CR LF line ends", "1\r\n;#\t1\t1\r\n100\tA\r\n", 1, {{100}}},
        {"items before the first header", "1\n100\tEarly\n;#\t1\t1\n101\tA\n", 1, {{101}}},
        {"items beyond a header's count", "1\n;#\t1\t1\n100\tA\n101\tB\n", 1, {{100}}},
        {"fewer items than the count leave no blanks", "1\n;#\t1\t3\n100\tA\n", 1, {{100}}},
        {"a title cut to nothing takes its slot but leaves no item",
         "1\n;#\t1\t1\n100\t" + std::string(300, '\x80') + "\n101\tB\n", 1, {{}}},
        {"header number out of range skips its items", "2\n;#\t1\t1\n100\tA\n;#\t3\t1\n300\tC\n;#\t0\t1\n0\tZ\n", 2,
         {{100}, {}}},
        {"header without a count skips its items", "1\n;#\t1\n100\tA\n", 1, {{}}},
        {"second header replaces the items", "1\n;#\t1\t1\n100\tA\n;#\t1\t2\n101\tB\n102\tC\n", 1, {{101, 102}}},
        {"empty lines and lines without TAB are ignored", "1\n;#\t1\t2\n\n100 no tab\n100\tA\n\n101\tB\n", 1,
         {{100, 101}}},
        {"marker anywhere makes a header", "1\nx;#y\t1\t1\n100\tA\n", 1, {{100}}},
        {"non-numeric PGM reads as 0", "1\n;#\t1\t1\nabc\tA\n", 1, {{0}}},
        {"category count above 13 is held at 13", "20\n;#\t14\t1\n100\tA\n", 13, {}},
        {"negative category count", "-1\n;#\t1\t1\n100\tA\n", 0, {}},
        {"non-numeric category count", "x\n;#\t1\t1\n100\tA\n", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.file);
        // Asserted before the items, because Pgms() cannot tell a missing category from an empty
        // one.
        ASSERT_EQ(GetCategoryCount(), c.categories);
        for (size_t i = 0; i < c.pgms.size(); ++i) EXPECT_EQ(Pgms(int(i)), c.pgms[i]) << "category index " << i;
    }
    // Even a category count that reads as 0 is a completed load; none of these files may end the
    // program.
    EXPECT_TRUE(m_quits.empty());
}

TEST_F(ItemTableTest, NameKeepsEverythingAfterTheFirstTab) {
    // The blanks around 142 do not disturb the number, and only the first TAB separates: the
    // second one stays at the front of the name.
    Load("1\n;#\t1\t2\n141\tCO\tLine\n 142 \t\tTwo tabs\n");
    EXPECT_EQ(GetItemTitleAt(0, 0), "CO\tLine(PGM 141)");
    EXPECT_EQ(GetItemTitleAt(0, 1), "\tTwo tabs(PGM 142)");
}

TEST_F(ItemTableTest, LongTitlesAreCut) {
    Load("1\n;#\t1\t1\n100\t" + std::string(300, 'n') + "\n");
    // The limit applies to the whole title, suffix included: the 300 letters fill it, so "(PGM
    // 100)" is cut off and the number is available only from GetItemPgmAt.
    EXPECT_EQ(GetItemTitleAt(0, 0), CString(std::string(kMaxItemTitleLength, 'n')));
    EXPECT_EQ(GetItemPgmAt(0, 0), 100);
}

// The search looks at the full title with its suffix, which is why "pgm 14" finds 140 and 141. An
// item listed in two categories is found twice, in file order: 141, 140, 141.
TEST_F(ItemTableTest, SearchIgnoresCaseAndKeepsTableOrder) {
    Load(kSmallTable);
    struct {
        const char* text;
        std::vector<std::string> titles;
        std::vector<DWORD> pgms;
    } cases[] = {
        {"pgm 14",
         {"CO Line Attribute l(PGM 141)", "CO Service Type(PGM 140)", "CO Line Attribute l(PGM 141)"},
         {141, 140, 141}},
        {"PgM 14", {"CO Line Attribute l(PGM 141)", "CO Service Type(PGM 140)", "CO Line Attribute l(PGM 141)"},
         {141, 140, 141}},
        {"LINE", {"CO Line Attribute l(PGM 141)", "CO Line Attribute l(PGM 141)"}, {141, 141}},
        {"rack", {"RACK Slot Assignment(PGM 101)"}, {101}},
        {"", {"Location Information(PGM 100)", "RACK Slot Assignment(PGM 101)", "CO Line Attribute l(PGM 141)",
              "CO Service Type(PGM 140)", "CO Line Attribute l(PGM 141)"},
         {100, 101, 141, 140, 141}},
        {"no such item", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CStringArray titles;
        CDWordArray pgms;
        // The two arrays run in parallel: titles[i] and pgms[i] describe the same hit.
        FindItemsMatching(c.text, titles, pgms);
        std::vector<std::string> got;
        for (const auto& t : titles) got.emplace_back(t.c_str());
        EXPECT_EQ(got, c.titles);
        EXPECT_EQ(pgms.vec(), c.pgms);
        EXPECT_EQ(HasItemMatching(c.text), c.titles.empty() ? 0 : 1);
    }
}

TEST_F(ItemTableTest, MissingFileShowsItsMessageAndEndsTheProgram) {
    Load(kSmallTable);
    QFile::remove(m_dir.filePath("dataM/table.db"));
    // Called directly, since Load() would write the file again.
    LoadItemTable();
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.LastText(), "Table 인텍스를 찾을 수 없습니다.");
    // ASSERT rather than EXPECT, as m_quits[0] below must exist.
    ASSERT_EQ(m_quits.size(), 1u);
    EXPECT_EQ(m_quits[0], std::make_pair(QuitMode::Immediate, kFailedStartExitCode)) << "ended as if all went well";
    EXPECT_EQ(GetCategoryCount(), 0) << "nothing of an earlier load is left to read";
}

TEST_F(ItemTableTest, EmptyFileShowsTheErrorMessageAndEndsTheProgram) {
    // An empty file has a message of its own, different from that of a missing one, but ends the
    // program the same way.
    Load("");
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.LastText(), "Table 인텍스에 오류가 있습니다.");
    ASSERT_EQ(m_quits.size(), 1u);
    EXPECT_EQ(m_quits[0], std::make_pair(QuitMode::Immediate, kFailedStartExitCode)) << "ended as if all went well";
    EXPECT_EQ(GetCategoryCount(), 0);
}

// The shipped table.db, as the build copied it beside the programs.
TEST(ShippedItemTableTest, ListsTheSamePgmsAsTheCategorySheets) {
    platform::ScriptedMessageBoxes boxes;
    int quits = 0;
    SetQuitHandler([&](QuitMode, int) { ++quits; });
    LoadItemTable();
    // The handler refers to the local quits, so it is removed before the first ASSERT, which may
    // return from the test early.
    SetQuitHandler(nullptr);
    ASSERT_EQ(quits, 0);
    ASSERT_EQ(boxes.Count(), 0) << "table.db is not beside the programs: " << boxes.LastText().c_str();
    ASSERT_EQ(GetCategoryCount(), int(CategoryPages.size()));
    for (const auto& row : CategoryPages) {
        SCOPED_TRACE(row.label);
        // Sheets number their categories from 1, the positional lookups count from 0.
        int index = row.category - 1;
        std::vector<int> inFile;
        for (int i = 0; i < GetItemCount(index); ++i) {
            inFile.push_back(GetItemPgmAt(index, i));
            CString title = GetItemTitleAt(index, i);
            CString suffix = CString::Formatted("(PGM %d)", GetItemPgmAt(index, i));
            // For PGM 100 the suffix has 9 characters, so a title of just 9 would have no name
            // before it.
            EXPECT_GT(title.GetLength(), suffix.GetLength()) << "item without a name";
            EXPECT_EQ(title.Right(suffix.GetLength()), suffix);
        }
        // Compares order and repeats too, not just which PGMs occur.
        EXPECT_EQ(inFile, std::vector<int>(row.pgms.begin(), row.pgms.end()));
    }
    EXPECT_EQ(GetItemTitle(3, 141), "CO Line Attribute l(PGM 141)");
}
}  // namespace
