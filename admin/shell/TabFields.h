#pragma once
// Reading the shell's TAB-separated data files (value tables, the item table):
// lines without their line ends, leading numbers read the way atoi reads them,
// fields split at runs of TABs, and texts cut to the length a record keeps.
#include <string>
#include <string_view>
#include <vector>

#include "core/CString.h"

namespace tabfields {
// All lines of a file, each without its LF or CR LF; false when it cannot be opened.
bool ReadLines(const CString& path, std::vector<std::string>& lines);
// Leading white space, an optional sign, digits up to the first non-digit; no digits give 0.
// Values beyond the int range are held at its ends.
int LeadingInt(std::string_view text);
// Runs of TABs count as one separator and TABs at either end are ignored: no field is empty.
std::vector<std::string_view> Split(std::string_view line);
// At most maxBytes bytes, never ending inside a UTF-8 character.
CString Cut(std::string_view text, size_t maxBytes);
}  // namespace tabfields
