#pragma once
// Windows-style paths of the system mapped to Linux ones.
#include <string>

#include "CString.h"

namespace platform {
// The folder of the running program; data files are copied beside it.
CString ProgramDir();
// ".\X" (or a bare relative name) resolves beside the program, "C:\X" into the user's
// state folder; backslashes become slashes and file names are kept.
CString MapPath(const char* windowsPath);
// A regular file's bytes into text, in one go and without a stream buffer of its own
// between the file and the text; false when it is no regular file or cannot be read.
bool ReadWholeFile(const CString& path, std::string& text);
// Overrides ProgramDir (tests that run a program from elsewhere); empty restores it.
void SetProgramDirForTesting(const char* dir);
}  // namespace platform
