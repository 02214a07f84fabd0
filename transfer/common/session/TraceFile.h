#pragma once
// The run's trace file: every session step as one line stamped with the UTC time of day.
// The file is opened and closed for each line, so it survives a crash of the program;
// a line that cannot be written is dropped without a word. It is never written through a
// link, nor when it is not a regular file: that is said once on the standard error.
#include <chrono>
#include <functional>
#include <mutex>

#include "core/CString.h"

class CTraceFile {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // nameFormat takes the start folder and the run's stamp; lineFormat the hours,
    // minutes, seconds, milliseconds and the text. Windows-style paths are mapped.
    void Configure(const char* nameFormat, const char* lineFormat, const CString& startFolder, const CString& stamp);
    CString Path() const;
    void Write(const char* text);

    static CString FormatLine(const char* lineFormat, int hours, int minutes, int seconds, int milliseconds,
                              const char* text);
    // Tests fix the time of the stamps; an empty clock restores the system clock.
    void SetWallClock(WallClock clock);

private:
    mutable std::mutex m_lock;
    CString m_path;
    CString m_lineFormat;
    WallClock m_clock;
    bool m_refusalSaid = false;
};

// The program's trace file.
CTraceFile& TheTraceFile();
void WriteTrace(const char* text);
