#pragma once
// Sabrel's dialog and message texts in Sabrel's own language number, which is 1
// (English) at start-up and is set when the connection type dialog opens.
#include "core/CString.h"

int GetSabrelLanguage();
void SetSabrelLanguage(int language);
// The text of a Language.txt key in Sabrel's language.
CString SabrelText(const char* key);
