/*
 * Implements the string class on a std::string, with positions and lengths counted in bytes. The
 * printf-style functions all go through FormatV. The substring functions take counts that are
 * negative or too large without failing, and searches return -1 when nothing is found.
 */
#include "CString.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

CString::CString(const QString& s) : m_s(s.toStdString()) {}

QString CString::toQString() const { return QString::fromStdString(m_s); }

// Formats twice: the first pass only measures, the second writes into a buffer of that size. m_s
// is replaced last, so the string's own text may be among the arguments.
void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    // A va_list is used up by one vsnprintf, so the measuring pass works on a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    // One byte extra for the terminator vsnprintf writes; the resize below drops it again.
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(size_t(n));
    m_s = std::move(out);
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    // Formatted apart, so a failed format appends nothing and leaves the existing text alone.
    CString part;
    va_list args;
    va_start(args, fmt);
    part.FormatV(fmt, args);
    va_end(args);
    m_s += part.m_s;
}

CString CString::Formatted(const char* fmt, ...) {
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

// substr stops at the end of the text, so an n beyond the length gives the whole string.
CString CString::Left(int n) const { return n <= 0 ? CString() : CString(m_s.substr(0, size_t(n))); }

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    if (size_t(n) >= m_s.size()) return *this;
    return CString(m_s.substr(m_s.size() - size_t(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
    if (first < 0) first = 0;
    // Checked beforehand because substr throws when the start lies past the end.
    if (n <= 0 || size_t(first) >= m_s.size()) return CString();
    return CString(m_s.substr(size_t(first), size_t(n)));
}

int CString::Find(char c, int start) const {
    // A negative start searches from the beginning here, whereas the overload for strings returns
    // -1.
    if (start < 0) start = 0;
    auto p = m_s.find(c, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* s, int start) const {
    if (!s || start < 0) return -1;
    auto p = m_s.find(s, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char c) const {
    auto p = m_s.rfind(c);
    return p == std::string::npos ? -1 : int(p);
}

int CString::Replace(const char* from, const char* to) {
    // An empty search text would match at every position and the loop would not end.
    if (!from || !*from) return 0;
    std::string f(from), t(to ? to : "");
    int count = 0;
    // The search resumes behind the inserted text, so replacing "a" with "aa" in "aa" ends after
    // two replacements with "aaaa".
    for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
        m_s.replace(p, f.size(), t);
        ++count;
    }
    return count;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (auto& c : m_s)
        if (c == from) { c = to; ++count; }
    return count;
}

CString& CString::MakeUpper() {
    // The cast matters: toupper is undefined for the negative values a plain char can hold.
    for (auto& c : m_s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimLeft() {
    auto it = std::find_if(m_s.begin(), m_s.end(), [](unsigned char c) { return !std::isspace(c); });
    m_s.erase(m_s.begin(), it);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_s.empty() && std::isspace(static_cast<unsigned char>(m_s.back()))) m_s.pop_back();
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

// A null pointer compares as the empty string, here and in CompareNoCase.
int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const { return strcasecmp(m_s.c_str(), s ? s : ""); }
