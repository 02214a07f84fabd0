#pragma once
// The text file that receives the CAPI trace of a session: every message's header line
// with the texts of its Info and Reason values, and every diagnostic text. Written
// through, so that the file is whole when a session ends badly.
#include <cstdio>
#include <memory>
#include <string>

#include "core/CString.h"
#include "core/FileToWrite.h"
#include "core/WinTypes.h"

// Empties or creates a session's text file, never through a link at its path and only
// when it is a regular file; where ownerOnly, only its owner may read or write it, a file
// left by an earlier run included, or nothing is written into it.
platform::FileToWrite OpenSessionFile(const char* path, bool ownerOnly);

class CCapiProtocolFile {
public:
    static constexpr bool kOwnerOnly = true;

    // Empties or creates the file with OpenSessionFile; unless it is opened it stays
    // closed. A file refused is said on the standard error, the one place left when the
    // trace itself cannot be written, and the session goes on without it.
    platform::FileOpening Open(const CString& path, bool ownerOnly = false);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // The trace callback: kind 1 (a CAPI message) adds the message's Info, Reason and
    // Reason_B3 texts when they are not 0. Dropped while the file is closed.
    void Write(const char* text, int kind, const BYTE* message);
    void Write(const char* text) { Write(text, 2, nullptr); }

private:
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Closer> m_file;
};

// Every byte in the format given ("%02x", "%02x " or "%02X "), one after the other: how the
// ISDN sessions of Sabrel and of the transfer tools write blocks into their trace files.
std::string EachByteText(const BYTE* bytes, int length, const char* format);
