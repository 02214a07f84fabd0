#pragma once
// Sabrel's dialog and message texts, in Sabrel's own language number.
#include "core/CString.h"

// The text of a Language.txt key in Sabrel's language.
CString SabrelText(const char* key);
