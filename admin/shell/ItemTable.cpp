/*
 * Reads the tab-separated item file into one list per category and answers index lookups and title
 * searches from it. LoadItemTable has to run first: before it, and after a load that fails, the
 * table has no categories. The index lookups check their bounds through GetCategoryCount, and both
 * searches share ForEachMatch. The one shared state is g_categories, which has no lock.
 */
#include "ItemTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramQuit.h"
#include "TabFields.h"
#include "core/MessageBox.h"
#include "core/Paths.h"

namespace {
constexpr const char* kItemTablePath = ".\\dataM\\table.db";
constexpr const char* kCannotFindTable = "Table 인텍스를 찾을 수 없습니다.";
constexpr const char* kBadTable = "Table 인텍스에 오류가 있습니다.";
// A header announcing more items than this is taken as announcing this many.
constexpr int kMaxItemsPerCategory = 1000;

struct Item {
    int pgm = 0;
    CString title;
};
struct Category {
    std::vector<Item> items;
};

std::vector<Category> g_categories;

// The pointer leads into g_categories and holds only until the next load, so callers copy what
// they need at once.
const Item* ItemAt(int categoryIndex, int itemIndex) {
    if (categoryIndex < 0 || categoryIndex >= GetCategoryCount()) return nullptr;
    const auto& items = g_categories[size_t(categoryIndex)].items;
    if (itemIndex < 0 || itemIndex >= int(items.size())) return nullptr;
    return &items[size_t(itemIndex)];
}

CString Lowered(const char* text) {
    CString s(text);
    s.MakeLower();
    return s;
}

// Calls found(item) for every item whose title holds the text; stops when it returns false.
template <typename Found>
void ForEachMatch(const char* searchText, Found found) {
    CString wanted = Lowered(searchText);
    for (const auto& category : g_categories)
        for (const auto& item : category.items)
            if (Lowered(item.title).Find(wanted) >= 0 && !found(item)) return;
}
}  // namespace

void LoadItemTable() {
    g_categories.clear();
    std::vector<std::string> lines;
    if (!tabfields::ReadLines(platform::MapPath(kItemTablePath), lines)) {
        AfxMessageBox(kCannotFindTable, MB_OK);
        QuitProgramNow(kFailedStartExitCode);
        return;
    }
    if (lines.empty()) {
        AfxMessageBox(kBadTable, MB_OK);
        QuitProgramNow(kFailedStartExitCode);
        return;
    }
    // The first line gives the number of categories: 20 is cut to 13, a negative number to 0.
    g_categories.resize(size_t(std::clamp(tabfields::LeadingInt(lines[0]), 0, kMaxItemCategories)));

    // Item lines fill the slots of the last good header; with none they are skipped.
    // The slots are taken as items come, so that a header announcing many costs nothing.
    Category* current = nullptr;
    size_t slot = 0;
    size_t slots = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A header holds the 1-based category number in its second field and the item count in its
        // third. With fewer than three fields the number becomes 0, which the range check refuses.
        if (line.find(";#") != std::string::npos) {
            auto fields = tabfields::Split(line);
            int number = fields.size() >= 3 ? tabfields::LeadingInt(fields[1]) : 0;
            // Reset before the check, so that items under a refused header are skipped instead of
            // joining the category before it.
            current = nullptr;
            if (number < 1 || number > GetCategoryCount()) continue;
            current = &g_categories[size_t(number - 1)];
            // A second header for the same category replaces the items read so far.
            current->items.clear();
            slot = 0;
            slots = size_t(std::clamp(tabfields::LeadingInt(fields[2]), 0, kMaxItemsPerCategory));
            continue;
        }
        size_t tab = line.find('\t');
        // A line without a tab uses no slot. After a header announcing 2, a third item line is
        // dropped.
        if (tab == std::string::npos || !current || slot >= slots) continue;
        ++slot;
        Item item;
        item.pgm = tabfields::LeadingInt(std::string_view(line).substr(0, tab));
        // "220", a tab and "Name" give PGM 220 and the title "Name(PGM 220)". The suffix is added
        // before the cut, so it counts towards the length limit and can be found by a search.
        CString title = CString(line.substr(tab + 1)) + CString::Formatted("(PGM %d)", item.pgm);
        item.title = tabfields::Cut(title.str(), kMaxItemTitleLength);
        // A title cut to nothing takes its slot but leaves no blank entry behind.
        if (!item.title.IsEmpty()) current->items.push_back(std::move(item));
    }
}

int GetCategoryCount() { return int(g_categories.size()); }

int GetItemCount(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= GetCategoryCount()) return 0;
    return int(g_categories[size_t(categoryIndex)].items.size());
}

int GetItemPgmAt(int categoryIndex, int itemIndex) {
    const Item* item = ItemAt(categoryIndex, itemIndex);
    return item ? item->pgm : -1;
}

CString GetItemTitleAt(int categoryIndex, int itemIndex) {
    const Item* item = ItemAt(categoryIndex, itemIndex);
    return item ? item->title : CString();
}

// Number 1 is index 0. A number outside the table has an item count of 0, so the loop never runs.
CString GetItemTitle(int categoryNumber, int pgm) {
    for (int i = 0; i < GetItemCount(categoryNumber - 1); ++i)
        if (GetItemPgmAt(categoryNumber - 1, i) == pgm) return GetItemTitleAt(categoryNumber - 1, i);
    return CString();
}

int HasItemMatching(const char* searchText) {
    int found = 0;
    ForEachMatch(searchText, [&](const Item&) {
        found = 1;
        return false;
    });
    return found;
}

// Both arrays grow in step, so equal positions belong together; what they already hold stays in
// front.
void FindItemsMatching(const char* searchText, CStringArray& titles, CDWordArray& pgms) {
    ForEachMatch(searchText, [&](const Item& item) {
        titles.Add(item.title);
        pgms.Add(DWORD(item.pgm));
        return true;
    });
}
