#include "SabrelText.h"

#include <atomic>

#include "text/LanguageText.h"

namespace {
std::atomic<int> g_language{kLanguageEnglish};
}

int GetSabrelLanguage() { return g_language.load(); }
void SetSabrelLanguage(int language) { g_language = language; }

CString SabrelText(const char* key) { return CLanguageText(GetSabrelLanguage()).Translate(key); }
