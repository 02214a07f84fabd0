#pragma once
// The item table: for each of the 13 categories of the item tree, its PGMs and their
// titles ("name(PGM n)"), read from ".\dataM\table.db" beside the program, the same
// file for every model. One per process, loaded and read on the user-interface thread.
#include "core/CString.h"
#include "core/Collections.h"

inline constexpr int kMaxItemCategories = 13;
inline constexpr int kMaxItemTitleLength = 254;

// Replaces the table. A missing or empty file shows its Korean message and ends the
// program as a failed start.
void LoadItemTable();

// Category indexes are 0-based; outside the table a count is 0, a PGM -1 and a title empty.
int GetCategoryCount();
int GetItemCount(int categoryIndex);
int GetItemPgmAt(int categoryIndex, int itemIndex);
CString GetItemTitleAt(int categoryIndex, int itemIndex);
// By category number (1-based): the title of the category's first item with that PGM.
CString GetItemTitle(int categoryNumber, int pgm);

// Titles containing the text, ignoring case; categories in order, items in file order.
int HasItemMatching(const char* searchText);
void FindItemsMatching(const char* searchText, CStringArray& titles, CDWordArray& pgms);
