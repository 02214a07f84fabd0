/*
 * Maps Windows-style paths onto Linux folders and reads whole files. MapPath sends drive paths to
 * the state folder and relative ones to ProgramDir, which takes the test override first, then Qt's
 * answer, then the /proc link when no application object exists yet.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Profile.h"

namespace platform {
namespace {
CString g_programDirOverride;
}

CString ProgramDir() {
    if (!g_programDirOverride.IsEmpty()) return g_programDirOverride;
    if (QCoreApplication::instance()) return CString(QCoreApplication::applicationDirPath());
    return CString(QFileInfo(QString("/proc/self/exe")).canonicalFilePath().section('/', 0, -2));
}

void SetProgramDirForTesting(const char* dir) { g_programDirOverride = dir ? dir : ""; }

CString MapPath(const char* windowsPath) {
    CString p(windowsPath ? windowsPath : "");
    p.Replace('\\', '/');
    // The drive letter is dropped: "C:\a\b.txt" and "D:\a\b.txt" both become "a/b.txt" under the
    // state folder.
    if (p.GetLength() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        CString rest = p.Mid(2);
        while (rest.GetLength() && rest[0] == '/') rest = rest.Mid(1);
        return StateDir() + "/" + rest;
    }
    if (p.Left(2) == "./") return ProgramDir() + "/" + p.Mid(2);
    if (p.GetLength() && p[0] == '/') return p;
    return ProgramDir() + "/" + p;
}
bool ReadWholeFile(const CString& path, std::string& text) {
    text.clear();
    std::error_code ec;
    // Checked before opening, since fopen on a named pipe could block.
    if (!std::filesystem::is_regular_file(path.str(), ec)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::setvbuf(file, nullptr, _IONBF, 0);
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    // After a read error, text keeps the bytes read so far.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
}  // namespace platform
