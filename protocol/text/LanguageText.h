#pragma once
// Dialog and message texts by "#:" key from Language.txt, in English or Korean.
#include "core/CString.h"
#include "core/Wnd.h"

// The language choice lives in the machine registry; Caldra reads and writes the same value.
inline constexpr const char* kLanguageSelectKey = "Software\\Microsoft\\Quorvane\\Caldra";
inline constexpr const char* kLanguageSelectValue = "LanguageSelect";

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageKorean = 2;

// Built where texts are needed and dropped afterwards: the file is read anew each time,
// so a Language.txt edited while the program runs takes effect at the next dialog.
class CLanguageText : public CObject {
public:
    enum Error { NoError = 0, FileNotFound = 1, NoHeader = 2 };

    explicit CLanguageText(int language);

    // The key's text in this object's language; empty when there is none.
    CString Translate(CString key);
    // On entry text holds the key; on success it holds the text and 1 is returned.
    int Lookup(CString& text);

    int GetLanguage() const { return m_language; }
    int GetError() const { return m_error; }
    const CString& GetPath() const { return m_path; }

    // The last place searched, our stand-in for the Windows folder. Empty restores it.
    static void SetSystemDataDirForTesting(const char* dir);

private:
    int LookupIn(const CString& key, int language, CString& text) const;

    CString m_path;
    std::string m_file;
    int m_language = 0;
    int m_error = NoError;
};

// The operator's language choice: 1 English, 2 Korean; writes 1 when none is stored.
int ReadLanguageSelect();

// Sabrel's own language number, which every Sabrel text uses: 1 at start-up, set from
// ReadLanguageSelect when the connection type dialog opens. Caldra keeps its own.
int GetSabrelLanguage();
void SetSabrelLanguage(int language);
