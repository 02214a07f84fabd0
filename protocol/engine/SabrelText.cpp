/*
 * Translates each key through a temporary CLanguageText, asking for the language anew at every
 * call.
 */
#include "SabrelText.h"

#include "text/LanguageText.h"

CString SabrelText(const char* key) { return CLanguageText(GetSabrelLanguage()).Translate(key); }
