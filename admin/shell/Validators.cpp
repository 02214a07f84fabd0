/*
 * Checks what the operator typed and converts it for the wire. The range checks end in CheckRange
 * or RefuseRange, so a text that is no number and a number out of range get the same message. The
 * digit functions work as a pair: CheckDigits settles which characters may reach EncodeDigits,
 * which does no checking itself.
 */
#include "Validators.h"

#include <charconv>
#include <string_view>

#include "core/MessageBox.h"

std::optional<int> WholeNumber(const CString& text) {
    const std::string_view s(text.c_str());
    if (s.empty()) return 0;
    int value = 0;
    // from_chars takes neither leading blanks nor a plus sign, and reports a number beyond int as
    // an error. Comparing end with the end of the text catches trailing characters: "1a" stops
    // after the 1 and is refused.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

namespace {
int RefuseRange(int low, int high, const char* field) {
    const CString limit = CString::Formatted("Exceed Limitation! (Range : %d ~ %d)", low, high);
    AfxMessageBox(field ? CString::Formatted("%s: %s", field, limit.c_str()) : limit);
    return 0;
}
}  // namespace

int CheckRange(int value, int low, int high, const char* field) {
    if (value >= low && value <= high) return 1;
    return RefuseRange(low, high, field);
}

int CheckTypedRange(const CString& text, int low, int high, const char* field) {
    // An empty text arrives here as 0, so it passes only where the range includes 0.
    if (const std::optional<int> value = WholeNumber(text)) return CheckRange(*value, low, high, field);
    return RefuseRange(low, high, field);
}

namespace {
int HighestOf(WireField field) {
    switch (field) {
        case WireField::Byte: return 0xFF;
        case WireField::Word: return 0xFFFF;
        case WireField::StationDigits: return 9999;
    }
    // Reached only by a value outside the enumerators; the limit 0 then lets nothing but 0
    // through.
    return 0;
}
}  // namespace

int CheckFits(int value, WireField field) { return CheckRange(value, 0, HighestOf(field)); }

int CheckTypedFits(const CString& text, WireField field) { return CheckTypedRange(text, 0, HighestOf(field)); }

int CheckMaxLength(const CString& text, int max) {
    // Counted in bytes: the system's fields hold bytes.
    if (text.GetLength() <= max) return 1;
    AfxMessageBox(CString::Formatted("Maximum String length exceeded! (Maximum length : %d)", max));
    return 0;
}

// Stops at the first bad character, so the operator sees one message at a time. An empty text
// passes.
int CheckDigits(const CString& text, const CStringArray& refused) {
    static constexpr std::string_view kDialCharacters = "#*0123456789DEPdep";
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (kDialCharacters.find(c) == std::string_view::npos) {
            AfxMessageBox("Input value is not valid digit");
            return 0;
        }
        for (const CString& entry : refused) {
            if (entry.Find(c) >= 0) {
                AfxMessageBox(CString::Formatted("'%c' is not valid digit", c));
                return 0;
            }
        }
    }
    return 1;
}

// The text must have passed CheckDigits, since the default case turns any other character into a
// meaningless byte. Zero is sent as 10, not 0: "10#" becomes 1, 10, 12.
void EncodeDigits(const CString& text, CByteArray& bytes) {
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (const char c = text[i]) {
        case '#': bytes.Add(12); break;
        case '*': bytes.Add(11); break;
        case '0': bytes.Add(10); break;
        case 'D': case 'd': case 'E': case 'e': bytes.Add(14); break;
        case 'P': case 'p': bytes.Add(13); break;
        default: bytes.Add(BYTE(c - '0')); break;
        }
    }
}

void AppendFillBytes(int n, CByteArray& bytes) {
    for (int i = 0; i < n; ++i) bytes.Add(0xFF);
}

CString IntToText(int value) { return CString::Formatted("%d", value); }

int DecimalDigitsAsHex(int value) {
    // A negative number keeps its sign, so -1 (no station) still goes out as 0xFFFF.
    const bool negative = value < 0;
    // Negating as unsigned stays defined even for INT_MIN, whose magnitude does not fit an int.
    unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
    unsigned result = 0;
    // Each decimal digit gets its own four bits, lowest first: 1234 gives 4, 3 << 4, 2 << 8 and 1
    // << 12, together 0x1234. The limit on place stops after eight digits, all that 32 bits hold.
    for (unsigned place = 0; magnitude > 0 && place < 32; magnitude /= 10, place += 4)
        result |= (magnitude % 10) << place;
    return int(negative ? 0u - result : result);
}
