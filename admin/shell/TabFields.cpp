#include "TabFields.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/Paths.h"

namespace tabfields {
bool ReadLines(const CString& path, std::vector<std::string>& lines) {
    lines.clear();
    // The tables are small and read again at every page they serve: in one go.
    std::string text;
    if (!platform::ReadWholeFile(path, text)) return false;
    lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    // Lines end at LF, a CR before it dropped; a last line without one still counts.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return true;
}

int LeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX + 1LL) value = INT_MAX + 1LL;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    fields.reserve(size_t(std::count(line.begin(), line.end(), '\t')) + 1);
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == '\t') ++pos;
        if (pos >= line.size()) break;
        size_t end = line.find('\t', pos);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

CString Cut(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return CString(text);
    size_t end = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return CString(text.substr(0, end));
}
}  // namespace tabfields
