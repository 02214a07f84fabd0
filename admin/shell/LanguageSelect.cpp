/*
 * Holds the language shared by the whole program, English until changed.
 */
#include "LanguageSelect.h"

#include "text/LanguageText.h"

int g_languageSelect = kLanguageEnglish;
