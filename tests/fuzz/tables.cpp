// The text files Caldra and Sabrel read beside the program: a value table (NNN.dat), the
// item table (dataM/table.db) and Language.txt. A file that cannot serve gives its
// message box (answered here) and the program's quit request (caught here).
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "shell/DataTable.h"
#include "shell/ItemTable.h"
#include "shell/ProgramQuit.h"
#include "shell/TabFields.h"
#include "text/LanguageKeys.h"
#include "text/LanguageText.h"

namespace {
void WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Only a line with a TAB can be a record.
long RecordLines(const std::vector<BYTE>& file) {
    const auto lineEnd = std::find(file.begin(), file.end(), BYTE('\n'));
    long records = 0;
    bool tab = false;
    for (auto b = lineEnd; b != file.end(); ++b) {
        if (*b == '\t') tab = true;
        if (*b == '\n') records += std::exchange(tab, false);
    }
    return records + tab;
}

// A value table's count line may claim up to 65,535 records whatever the file holds, and
// every one is made, copied and searched: such inputs took nearly all of the target's
// time and reach nothing that a count a little beyond the lines that can be records does
// not. The count is held there unless the choice byte is 255 (the file as it stands).
std::vector<BYTE> WithCountWithinFile(const std::vector<BYTE>& file, long limit) {
    const auto lineEnd = std::find(file.begin(), file.end(), BYTE('\n'));
    const std::string countLine(file.begin(), lineEnd);
    if (tabfields::LeadingInt(countLine) <= limit) return file;
    const std::string held = std::to_string(limit);
    std::vector<BYTE> out(held.begin(), held.end());
    out.insert(out.end(), lineEnd, file.end());
    return out;
}

// A table whose count stands as written (up to 65,535 records) is made whole, as the
// program makes it. Past the limit, the walks over every record (the name list, a search
// by name or for a value no record has) only repeat what they did for the first ones,
// and on such tables they took more than a third of the target's time: there only the
// first records are looked at.
void ReadValueTable(const std::string& path, const CString& key, long limit) {
    CDataTable table(path.c_str());
    const int count = table.GetCount();
    if (count < 0 || count > CDataTable::kMaxRecords) std::abort();
    const bool walkAll = count <= limit;
    for (int i = walkAll ? -1 : 0; i <= count && i < 4; ++i) {
        table.NameOfValue(table.ValueAt(i));
        table.IsInRange(i, table.LowAt(i));
        table.HighAt(i);
    }
    if (!walkAll) return;
    CStringArray names;
    table.FillStringArray(names);
    table.ValueOfName(key);
}

void ReadItemTable(const CString& key) {
    LoadItemTable();
    const int categories = GetCategoryCount();
    if (categories < 0 || categories > kMaxItemCategories) std::abort();
    for (int c = -1; c <= categories; ++c)
        for (int i = -1; i <= GetItemCount(c) && i < 8; ++i) {
            if (GetItemTitleAt(c, i).GetLength() > kMaxItemTitleLength) std::abort();
            GetItemTitle(c + 1, GetItemPgmAt(c, i));
        }
    HasItemMatching(key);
    CStringArray titles;
    CDWordArray pgms;
    FindItemsMatching(key, titles, pgms);
}

void ReadLanguage(const CString& key) {
    for (int language : {kLanguageEnglish, kLanguageKorean}) {
        CLanguageText text(language);
        text.Translate(CString("#:") + key);
        text.Translate(key);
        text.Translate(langkey::ButtonOk);
    }
}
}  // namespace

// Input: which file (for a value table also by which path, and whether its count line
// stands as written), a search key (length byte, then its bytes), then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::ScriptedMessageBoxes* boxes = new platform::ScriptedMessageBoxes;
    static const bool quiet = (SetQuitHandler([](QuitMode, int) {}), true);
    (void)quiet;
    static const std::string dir = [] {
        const std::string beside = std::string(fuzz::WorkDir()) + "/beside";
        QDir().mkpath(QString::fromStdString(beside + "/dataM"));
        return beside;
    }();
    fuzz::Input in(data, size);
    const BYTE which = in.Byte();
    const std::vector<BYTE> keyBytes = in.Take(in.Byte() % 32);
    const CString key(std::string(keyBytes.begin(), keyBytes.end()));
    const std::vector<BYTE> file = in.Rest();

    platform::SetProgramDirForTesting(dir.c_str());
    switch (which % 3) {
    case 0: {
        const long limit = RecordLines(file) + 16;
        WriteFile(dir + "/dataM/141.dat", which == 0xFF ? file : WithCountWithinFile(file, limit));
        // By its full path, or by its name beside the program.
        ReadValueTable((which / 3) & 1 ? ".\\dataM\\141.dat" : dir + "/dataM/141.dat", key, limit);
        break;
    }
    case 1:
        WriteFile(dir + "/dataM/table.db", file);
        ReadItemTable(key);
        break;
    default:
        WriteFile(dir + "/Language.txt", file);
        ReadLanguage(key);
        break;
    }
    platform::SetProgramDirForTesting("");
    boxes->Clear();
    return 0;
}
