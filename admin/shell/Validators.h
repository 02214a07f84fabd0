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
// CheckRange of a typed number the record holds in 16 bits (0 to 65535), which past them
// would be written wrapped (99999 as 34463).
int CheckWordRange(int value);
int CheckMaxLength(const CString& text, int max);
// refused: the page's refused dial characters; a character found in any entry is refused.
int CheckDigits(const CString& text, const CStringArray& refused);

// One DigitCode byte per dial character, no terminator.
void EncodeDigits(const CString& text, CByteArray& bytes);
void AppendFillBytes(int n, CByteArray& bytes);

CString IntToText(int value);
// 1234 becomes 0x1234: a typed station number as the packed decimal the system stores.
int DecimalDigitsAsHex(int value);
