/*
 * Checks how texts are found by key in Language.txt, which language an object ends up with, and
 * how the language choice is kept in the registry. The fixture redirects the three folders that
 * are searched to temporary ones; a case writes its file there first and then builds a
 * CLanguageText, because the file is read at construction. The registry cases work on values
 * shared by the process, so they set what they need beforehand. The last case leaves the temporary
 * folders aside and compares the shipped file with the keys found in the source code.
 */
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

#include "core/Paths.h"
#include "core/Profile.h"
#include "text/LanguageText.h"

namespace {
// Binary mode keeps every byte as given, which the cases with \r\n depend on. Truncation lets a
// case replace an earlier file of the same name.
void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each case gets its own program folder, current folder and system folder, all empty.
class LanguageTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An invalid temporary folder has to stop the case here, before the overrides and the
        // current folder are pointed at it.
        ASSERT_TRUE(m_program.isValid() && m_current.isValid() && m_system.isValid());
        platform::SetProgramDirForTesting(m_program.path().toUtf8().constData());
        CLanguageText::SetSystemDataDirForTesting(m_system.path().toUtf8().constData());
        // The old folder is remembered before the change, since TearDown needs it to put the
        // process back.
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_current.path().toStdString());
    }
    void TearDown() override {
        // The current folder is left before the fixture's members are destroyed, as their
        // destructors delete the temporary folders.
        std::filesystem::current_path(m_oldCwd);
        // The overrides belong to the process, not to the fixture. Clearing them lets later tests,
        // such as the one on the shipped file, see the real folders.
        platform::SetProgramDirForTesting(nullptr);
        CLanguageText::SetSystemDataDirForTesting(nullptr);
    }
    void BesideProgram(const std::string& bytes) { WriteFile(m_program.filePath("Language.txt"), bytes); }

    QTemporaryDir m_program, m_current, m_system;
    std::filesystem::path m_oldCwd;
};

// One file content and one lookup in it; the language is 1 for English and 2 for Korean.
struct LookupCase {
    const char* name;
    std::string file;
    const char* key;
    int language;
    const char* expected;  // empty: Translate gives nothing
};

TEST_F(LanguageTextTest, LookupFollowsTheFileFormat) {
    // The format these cases pin down: LLS as the first three bytes, then keys beginning with #:,
    // each followed by an English and a Korean text in quotes. Inside a text, # makes the next
    // byte literal, so a #"b#" c gives a "b" c and x##y gives x#y. An unescaped #: starts the next
    // key, and neither a text nor the search for Korean runs past it.
    const LookupCase cases[] = {
        {"plain English", "LLS\n#:button_ok \"OK\" \"확인\"\n", "#:button_ok", 1, "OK"},
        {"plain Korean", "LLS\n#:button_ok \"OK\" \"확인\"\n", "#:button_ok", 2, "확인"},
        {"tab after the key", "LLS#:button_ok\t\"OK\"\"K\"", "#:button_ok", 2, "K"},
        {"line break after the key", "LLS\r\n#:button_ok\r\n\"OK\"\r\n\"K\"", "#:button_ok", 1, "OK"},
        {"escaped quote", "LLS\n#:say \"a #\"b#\" c\" \"K\"", "#:say", 1, "a \"b\" c"},
        {"escaped hash", "LLS\n#:hash \"x##y\"", "#:hash", 1, "x#y"},
        {"escaped plain byte", "LLS\n#:esc \"#a#b\"", "#:esc", 1, "ab"},
        {"escaped quote outside the text counts no quote", "LLS\n#:key #\" \"E\" #\" \"K\"", "#:key", 2, "K"},
        {"text spanning lines", "LLS\n#:long \"first line\r\nsecond line\" \"K\"", "#:long", 1,
         "first line\r\nsecond line"},
        {"Korean missing falls back to English", "LLS\n#:only \"English only\"\n#:next \"N\" \"NK\"", "#:only", 2,
         "English only"},
        {"Korean empty falls back to English", "LLS\n#:key \"English\" \"\"", "#:key", 2, "English"},
        {"English empty gives nothing", "LLS\n#:key \"\" \"Korean\"", "#:key", 1, ""},
        {"no header", "LLX\n#:button_ok \"OK\" \"K\"", "#:button_ok", 1, ""},
        {"header not at the start", "\nLLS\n#:button_ok \"OK\"", "#:button_ok", 1, ""},
        {"file of two bytes", "LL", "#:button_ok", 1, ""},
        {"missing key", "LLS\n#:button_ok \"OK\" \"K\"", "#:button_cancel", 1, ""},
        {"a longer key it begins comes first", "LLS\n#:button_ok_long \"L\"\n#:button_ok \"OK\"", "#:button_ok", 1,
         "OK"},
        {"only a longer key it begins", "LLS\n#:button_ok_long \"L\" \"K\"", "#:button_ok", 2, ""},
        {"key at the very end", "LLS\n#:x \"X\"\n#:button_ok", "#:button_ok", 1, ""},
        {"key shorter than four bytes", "LLS\n#:a \"A\"", "#:a", 1, ""},
        {"key without the marker", "LLS\nbutton_ok \"OK\"", "button_ok", 1, ""},
        {"next key ends the entry", "LLS\n#:a1 \"open #:b1 \"B\"", "#:a1", 1, ""},
        {"next key ends the search for Korean", "LLS\n#:a1 \"E\"\n#:b1 \"B\" \"BK\"", "#:a1", 2, "E"},
        {"unterminated text", "LLS\n#:a1 \"never closed", "#:a1", 1, ""},
        {"hash as the last byte", "LLS\n#:a1 \"abc#", "#:a1", 1, ""},
        {"language 0 has no texts", "LLS\n#:button_ok \"OK\"", "#:button_ok", 0, ""},
        {"key with blanks", "LLS\n#:idd110_static_Choose associated station number \"Choose\"",
         "#:idd110_static_Choose associated station number", 1, "Choose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so it has to be written before the object that
        // reads it is built.
        BesideProgram(c.file);
        CLanguageText texts(c.language);
        EXPECT_EQ(std::string(texts.Translate(c.key).c_str()), std::string(c.expected));
        // Lookup replaces its argument in place, so it gets a copy and the key in the table stays
        // usable for the comparison below.
        CString inOut = c.key;
        // Testing the first character of expected tells an empty string, meaning no text, from a
        // real one.
        EXPECT_EQ(texts.Lookup(inOut), *c.expected ? 1 : 0);
        EXPECT_EQ(std::string(inOut.c_str()), std::string(*c.expected ? c.expected : c.key))
            << "a failed lookup leaves the key in place";
    }
}

TEST_F(LanguageTextTest, FallbackToEnglishIsForThatKeyOnly) {
    // Four bytes, #: included, is the shortest key that is found; #:a in the table above gives
    // nothing.
    BesideProgram("LLS\n#:aa \"A\"\n#:bb \"B\" \"BK\"\n");
    CLanguageText texts(2);
    EXPECT_EQ(texts.Translate("#:aa"), "A");
    EXPECT_EQ(texts.Translate("#:bb"), "BK");
    EXPECT_EQ(texts.GetLanguage(), 2);
}

TEST_F(LanguageTextTest, ErrorStates) {
    {
        // Nothing has been written yet, so all three folders are empty. Whatever language was
        // asked for, an object without a usable file reports language 0.
        CLanguageText texts(1);
        EXPECT_EQ(texts.GetError(), CLanguageText::FileNotFound);
        EXPECT_EQ(texts.GetLanguage(), 0);
        EXPECT_TRUE(texts.Translate("#:button_ok").IsEmpty());
    }
    BesideProgram("XYZ#:button_ok \"OK\"");
    {
        CLanguageText texts(1);
        EXPECT_EQ(texts.GetError(), CLanguageText::NoHeader);
        EXPECT_EQ(texts.GetLanguage(), 0);
    }
    // The bare header is a valid file without keys: no error, the language is kept, and only the
    // lookup comes back empty.
    BesideProgram("LLS");
    {
        CLanguageText texts(2);
        EXPECT_EQ(texts.GetError(), CLanguageText::NoError);
        EXPECT_EQ(texts.GetLanguage(), 2);
        EXPECT_TRUE(texts.Translate("#:button_ok").IsEmpty());
    }
}

TEST_F(LanguageTextTest, FileIsSearchedBesideTheProgramThenCurrentFolderThenSystemFolder) {
    // The files are added from the last place searched to the first, and the earlier ones stay.
    // Each step therefore shows that the new place wins over those below it.
    WriteFile(m_system.filePath("Language.txt"), "LLS#:where \"system\"");
    EXPECT_EQ(CLanguageText(1).Translate("#:where"), "system");

    WriteFile(m_current.filePath("Language.txt"), "LLS#:where \"current\"");
    EXPECT_EQ(CLanguageText(1).Translate("#:where"), "current");

    BesideProgram("LLS#:where \"program\"");
    CLanguageText texts(1);
    EXPECT_EQ(texts.Translate("#:where"), "program");
    EXPECT_EQ(texts.GetPath(), CString(m_program.filePath("Language.txt")));
}

TEST_F(LanguageTextTest, FileWithoutHeaderBesideTheProgramIsNotSkipped) {
    // The first file found is the one used, even when it holds no texts.
    BesideProgram("garbage");
    WriteFile(m_system.filePath("Language.txt"), "LLS#:where \"system\"");
    CLanguageText texts(1);
    EXPECT_EQ(texts.GetError(), CLanguageText::NoHeader);
    EXPECT_TRUE(texts.Translate("#:where").IsEmpty());
}

TEST_F(LanguageTextTest, FileIsReadAnewForEachObject) {
    BesideProgram("LLS#:key \"before\"");
    CLanguageText first(1);
    BesideProgram("LLS#:key \"after\"");
    // The first object still answers from what it read at construction, although the file has
    // changed since.
    EXPECT_EQ(first.Translate("#:key"), "before");
    EXPECT_EQ(CLanguageText(1).Translate("#:key"), "after");
}

TEST(LanguageSelectTest, MissingChoiceIsStoredAsEnglish) {
    // Writing a null string removes the value; the assertion after it makes sure the test really
    // starts without one.
    platform::MachineRegistry::SetString(kLanguageSelectKey, kLanguageSelectValue, nullptr);
    ASSERT_FALSE(platform::MachineRegistry::Exists(kLanguageSelectKey, kLanguageSelectValue));
    EXPECT_EQ(ReadLanguageSelect(), 1);
    EXPECT_TRUE(platform::MachineRegistry::Exists(kLanguageSelectKey, kLanguageSelectValue));
    // The default passed is 0, so a 1 can only come from the stored value.
    EXPECT_EQ(platform::MachineRegistry::GetInt(kLanguageSelectKey, kLanguageSelectValue, 0), 1u);

    platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, 2);
    EXPECT_EQ(ReadLanguageSelect(), 2);
}

TEST(LanguageSelectTest, SabrelStartsInEnglishWhateverIsStored) {
    // Korean is stored beforehand, so the 1 on the next line shows that the registry is not
    // consulted until the language is set explicitly.
    platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, 2);
    EXPECT_EQ(GetSabrelLanguage(), 1);
    SetSabrelLanguage(ReadLanguageSelect());
    EXPECT_EQ(GetSabrelLanguage(), 2);
    // The language is shared by the process, so it goes back to English for the tests after this
    // one.
    SetSabrelLanguage(1);
}

// The shipped Language.txt, as the build copied it beside the programs.
std::set<std::string> KeysUsedInCode() {
    // A set, so a key used in several places is checked and reported once.
    std::set<std::string> keys;
    // Matches a whole quoted literal that begins with #: and holds no quote, backslash or line
    // break. "#:button_ok" is taken; a literal with an escape in it is passed over.
    const std::regex literal("\"(#:[^\"\\\\\\n]*)\"");
    for (const char* area : {"protocol", "admin"}) {
        std::filesystem::path root = std::filesystem::path(VARO_SOURCE_DIR) / area;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) {
                std::string key = (*it)[1];
                // Shorter literals, such as a bare "#:", cannot be looked up as keys, so demanding
                // a text for them would fail for no reason.
                if (key.size() >= 4) keys.insert(key);
            }
        }
    }
    return keys;
}

TEST(ShippedLanguageFileTest, EveryKeyTheCodeUsesHasAnEnglishText) {
    ASSERT_TRUE(QFile::exists(platform::ProgramDir().toQString() + "/Language.txt"))
        << "Language.txt is not beside the programs";
    std::set<std::string> keys = KeysUsedInCode();
    // Without this check, a wrong source folder would leave the loop below with nothing to test
    // and the case would pass.
    ASSERT_FALSE(keys.empty()) << "no language keys found in the code under " << VARO_SOURCE_DIR;
    CLanguageText english(1);
    ASSERT_EQ(english.GetError(), CLanguageText::NoError);
    for (const auto& key : keys) {
        EXPECT_FALSE(english.Translate(key.c_str()).IsEmpty()) << key << " has no English text in Language.txt";
    }
}
}  // namespace
