#pragma once
// The 13 categories of the item tree: each one's label and the PGMs of its sheet's
// pages in tab order. The category sheet builds its pages from this table, and the
// item table (table.db) lists the same PGMs under the same categories.
#include <array>
#include <span>

struct CategoryPagesRow {
    int category;  // 1 to 13
    const char* label;
    std::span<const int> pgms;
};

namespace category_pgms {
inline constexpr int kPreProgrammed[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 155};
inline constexpr int kStation[] = {110, 111, 112, 113, 114, 115, 116, 117, 118,
                                   119, 120, 121, 122, 123, 124, 125, 130, 131};
inline constexpr int kCoLine[] = {140, 141, 142, 143, 144, 145, 146, 147, 149};
inline constexpr int kSystem[] = {160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172,
                                  173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 185, 186, 187};
inline constexpr int kStationGroup[] = {190, 191};
inline constexpr int kIsdn[] = {200, 201, 202};
inline constexpr int kTables[] = {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235};
inline constexpr int kHotel[] = {300, 301, 302, 303, 304, 305, 306, 307, 308};
inline constexpr int kNetwork[] = {320, 321, 322, 323, 324};
inline constexpr int kVoip[] = {340};
inline constexpr int kNationSpecific[] = {400, 401, 402, 403, 404, 405, 406, 407, 408,
                                          409, 410, 411, 412, 420, 421, 422, 423};
inline constexpr int kDbInit[] = {450};
inline constexpr int kPrintDatabase[] = {451};
}  // namespace category_pgms

inline constexpr std::array<CategoryPagesRow, 13> CategoryPages = {{
    {1, "Pre-Programmed", category_pgms::kPreProgrammed},
    {2, "Station Base Program", category_pgms::kStation},
    {3, "CO Line Base Program", category_pgms::kCoLine},
    {4, "System Base Program", category_pgms::kSystem},
    {5, "Station Group", category_pgms::kStationGroup},
    {6, "ISDN System Base Program", category_pgms::kIsdn},
    {7, "Tables", category_pgms::kTables},
    {8, "Hotel", category_pgms::kHotel},
    {9, "Network", category_pgms::kNetwork},
    {10, "VoIP", category_pgms::kVoip},
    {11, "Nation Specific", category_pgms::kNationSpecific},
    {12, "Initialization(DB Init)", category_pgms::kDbInit},
    {13, "Print DataBase", category_pgms::kPrintDatabase},
}};
