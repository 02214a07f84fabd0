#pragma once
// The operator-input checks every page shares, and the conversions between
// typed numbers and what travels on the wire. A check shows its own message
// and returns 1 for valid input, 0 otherwise; callers only react to the 0.
#include <optional>

#include "core/CString.h"
#include "core/Collections.h"

// A typed number: a minus sign at most, then decimal digits and nothing else; an empty
// text is 0, as ToInt reads it. None for any other text ("1a", "ab", " "), which ToInt
// would read as another number, and for a number beyond an int.
std::optional<int> WholeNumber(const CString& text);

// field, when given, leads the message: for a dialog of several numbers alike.
int CheckRange(int value, int low, int high, const char* field = nullptr);
// CheckRange of a typed text: one that is no whole number (WholeNumber) gets the same message.
int CheckTypedRange(const CString& text, int low, int high, const char* field = nullptr);
// What a value becomes on its way out of a page: one byte, a 16-bit word, or a station
// number as four DigitCode nibbles.
enum class WireField { Byte, Word, StationDigits };
// CheckRange of a value against what its wire field holds (0 ~ 255, 0 ~ 65535, 0 ~ 9999):
// one that does not fit is refused, never cut or wrapped (300 as 44, 99999 as 34463, a
// station 12345 as its first four digits).
int CheckFits(int value, WireField field);
// CheckFits of a typed text: one that is no whole number gets the same message.
int CheckTypedFits(const CString& text, WireField field);
int CheckMaxLength(const CString& text, int max);
// refused: the page's refused dial characters; a character found in any entry is refused.
int CheckDigits(const CString& text, const CStringArray& refused);

// One DigitCode byte per dial character, no terminator.
void EncodeDigits(const CString& text, CByteArray& bytes);
void AppendFillBytes(int n, CByteArray& bytes);

CString IntToText(int value);
// 1234 becomes 0x1234: a typed station number as the packed decimal the system stores.
int DecimalDigitsAsHex(int value);
