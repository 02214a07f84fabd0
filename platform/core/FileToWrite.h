#pragma once
// Files the programs make or write into: their trace and log files, lock files. Such a
// file is opened without following a link at the end of its path and only when it is a
// regular file of this user's with one name, so that emptying it or setting its mode never
// lands on what a link names (a device, another user's file), on another user's file
// found there, or on a file that another name shares; the mode is set on the descriptor
// opened.
#include <cstdio>
#include <sys/types.h>

#include "CString.h"

namespace platform {

enum class WriteMode {
    Empty,   // emptied (made when missing)
    Append,  // every write at the end (made when missing)
    Update,  // read and written, kept as it is (made when missing)
};

enum class FileOpening {
    Opened,
    // Nothing was written: the path is a link or not a regular file, the file is another
    // user's or has more than one name (hard links), or the mode asked for could not be
    // set; what is there is left untouched.
    Refused,
    Failed,  // cannot be opened or made (no such folder, no right to it)
};

struct FileToWrite {
    FileOpening outcome = FileOpening::Failed;
    int fd = -1;  // open only when Opened; the caller owns it
    // Unless Opened, what was wrong, the path named: for a trace line.
    CString problem;

    // The descriptor as a stream of fopen mode how, which then owns it; null unless Opened.
    std::FILE* TakeStream(const char* how);
};

// A new file gets mode (less the umask). With setMode the file, new or found, is given
// mode on the descriptor and taken only when it then has exactly that mode.
FileToWrite OpenFileToWrite(const char* path, WriteMode how, mode_t mode, bool setMode = false);

}  // namespace platform
