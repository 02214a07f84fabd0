/*
 * Keeps text as bytes in one std::string and gives it an int-indexed interface that tolerates bad
 * input: null pointers read as empty text, negative lengths count as zero, and GetAt answers '\0'
 * outside the text. Lengths and positions count bytes, so a cut or a SetAt can split a multi-byte
 * UTF-8 character. The implicit constructors and the conversion to const char* let it stand
 * wherever a C string is passed or returned.
 */
#pragma once
// UTF-8 text with the operations the system's code uses.
#include <cstdarg>
#include <string>
#include <string_view>

#include "WinTypes.h"

class QString;

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    // s must have length readable bytes. A zero byte among them is kept and counted, though
    // readers of c_str() stop at it.
    CString(const char* s, int length) : m_s(s ? std::string(s, size_t(length < 0 ? 0 : length)) : std::string()) {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(char c, int repeat = 1) : m_s(size_t(repeat < 0 ? 0 : repeat), c) {}
    CString(const QString& s);

    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // Index GetLength() also gives '\0', so a scan may run until it meets the terminator. SetAt
    // ignores that index and never lengthens the text.
    char GetAt(int i) const { return (i >= 0 && size_t(i) < m_s.size()) ? m_s[size_t(i)] : '\0'; }
    void SetAt(int i, char c) { if (i >= 0 && size_t(i) < m_s.size()) m_s[size_t(i)] = c; }
    char operator[](int i) const { return GetAt(i); }

    // The pointer is into this string and lasts only until the string changes or ends. No
    // conversion happens for a variadic argument, so pass c_str() to a printf-style call.
    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    QString toQString() const;

    // The hidden this counts as argument 1, hence 2 and 3 here but 1 and 2 for the static
    // Formatted.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    int Find(char c, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char c) const;
    int Replace(const char* from, const char* to);
    int Replace(char from, char to);
    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString(std::string(a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char c) { return CString(a.m_s + c); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // A null b equals the empty text, as in the constructors.
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

private:
    std::string m_s;
};
