/*
 * Loads Language.txt into memory and finds the text of a key in it by scanning, without building
 * an index. The constructor picks the first readable file and checks its header; only then does it
 * set the language, and until then each lookup fails. Translate and Lookup both end in LookupIn,
 * which does the parsing. The language number in use is an atomic of its own, separate from the
 * stored choice that ReadLanguageSelect fetches, so the caller has to carry the one to the other.
 */
#include "LanguageText.h"

#include <atomic>
#include <filesystem>
#include <string_view>

#include "core/Paths.h"
#include "core/Profile.h"

namespace {
constexpr const char* kFileName = "Language.txt";
constexpr const char* kDefaultSystemDataDir = "/usr/share/varo";

CString g_systemDataDirOverride;
// Read by threads that report link failures as well as by the user-interface thread.
std::atomic<int> g_sabrelLanguage{kLanguageEnglish};

CString SystemDataDir() {
    return g_systemDataDirOverride.IsEmpty() ? CString(kDefaultSystemDataDir) : g_systemDataDirOverride;
}

CString CurrentDir() {
    // The error_code form does not throw when the current folder is gone; the empty result makes
    // the constructor skip this place.
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    return ec ? CString() : CString(dir.string());
}


bool IsKeyEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void CLanguageText::SetSystemDataDirForTesting(const char* dir) { g_systemDataDirOverride = dir ? dir : ""; }

CLanguageText::CLanguageText(int language) {
    // Beside the program first, then the current folder, then our system data folder.
    bool opened = false;
    for (const CString& dir : {platform::ProgramDir(), CurrentDir(), SystemDataDir()}) {
        if (dir.IsEmpty()) continue;
        CString path = dir + "/" + kFileName;
        // Keeps the first place tried, so that GetPath still names a path when no file could be
        // read.
        if (m_path.IsEmpty()) m_path = path;
        if (platform::ReadWholeFile(path, m_file)) {
            m_path = path;
            opened = true;
            break;
        }
    }
    if (!opened) {
        m_file.clear();
        m_error = FileNotFound;
        return;
    }
    // A file that was read but lacks the header ends the search: later folders are not tried.
    // m_language stays 0, which LookupIn answers with 0.
    if (m_file.size() <= 2 || m_file.compare(0, 3, "LLS") != 0) {
        m_file.clear();
        m_error = NoHeader;
        return;
    }
    m_language = language;
}

CString CLanguageText::Translate(CString key) {
    // Lookup overwrites its argument only on success, so the copy is returned only when it no
    // longer holds the key.
    CString text = key;
    return Lookup(text) ? text : CString();
}

int CLanguageText::Lookup(CString& text) {
    CString found;
    if (!LookupIn(text, m_language, found)) return 0;
    text = found;
    return 1;
}

int CLanguageText::LookupIn(const CString& key, int language, CString& text) const {
    if (language == 0) return 0;
    if (key.GetLength() < 4 || key.Left(2) != "#:") return 0;

    const std::string_view file(m_file);
    // The first occurrence that is the whole key: a longer key it begins may come first.
    size_t pos = std::string_view::npos;
    for (size_t at = file.find(key.str()); at != std::string_view::npos; at = file.find(key.str(), at + 1)) {
        const size_t end = at + key.str().size();
        // A key that is the very last thing in the file does not count, as no text could follow
        // it.
        if (end < file.size() && IsKeyEnd(file[end])) {
            pos = end;
            break;
        }
    }
    if (pos == std::string_view::npos) return 0;

    // Quotes 1 and 2 enclose the English text, 3 and 4 the Korean one.
    const int openQuote = language == kLanguageKorean ? 3 : 1;
    int quotes = 0;
    std::string collected;
    bool done = false;
    while (pos < file.size()) {
        char c = file[pos];
        if (c == '#') {
            // "#:" begins the next entry, so the scan stops there and cannot borrow its text. Any
            // other character after "#" is taken literally: #" adds a quote to the text without
            // counting as one.
            if (pos + 1 >= file.size() || file[pos + 1] == ':') break;
            if (quotes == openQuote) collected += file[pos + 1];
            pos += 2;
            continue;
        }
        if (c == '"') {
            ++quotes;
            // For Korean, openQuote is 3: the text between quotes 1 and 2 is passed over,
            // collecting starts at quote 3 and ends at quote 4.
            if (quotes == openQuote + 1) {
                done = true;
                break;
            }
        } else if (quotes == openQuote) {
            collected += c;
        }
        ++pos;
    }
    if (done && !collected.empty()) {
        text = CString(std::move(collected));
        return 1;
    }
    // A missing or empty Korean text is stood in for by the English one, for this key only.
    if (language == kLanguageKorean) return LookupIn(key, kLanguageEnglish, text);
    return 0;
}

int ReadLanguageSelect() {
    // The existence test tells a missing value from a stored one, so the default is written only
    // once.
    if (!platform::MachineRegistry::Exists(kLanguageSelectKey, kLanguageSelectValue)) {
        platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, kLanguageEnglish);
        return kLanguageEnglish;
    }
    return int(platform::MachineRegistry::GetInt(kLanguageSelectKey, kLanguageSelectValue, kLanguageEnglish));
}

int GetSabrelLanguage() { return g_sabrelLanguage.load(); }

void SetSabrelLanguage(int language) { g_sabrelLanguage.store(language); }
