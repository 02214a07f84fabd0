/*
 * Appends time-stamped lines to a file whose path and line layout come from Configure. Until both
 * are set, Write returns without doing anything. One lock covers the settings and the whole of
 * each write, so a new configuration cannot change a line halfway.
 */
#include "TraceFile.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "core/FileToWrite.h"
#include "core/Paths.h"

void CTraceFile::Configure(const char* nameFormat, const char* lineFormat, const CString& startFolder,
                           const CString& stamp) {
    CString windowsPath;
    if (nameFormat && *nameFormat) windowsPath.Format(nameFormat, startFolder.c_str(), stamp.c_str());
    std::lock_guard lock(m_lock);
    // A missing or empty name format leaves the path empty, which turns tracing off.
    m_path = windowsPath.IsEmpty() ? CString() : platform::MapPath(windowsPath);
    m_lineFormat = lineFormat ? lineFormat : "";
    // A new configuration may name another file, so a refusal may be reported once more.
    m_refusalSaid = false;
}

CString CTraceFile::Path() const {
    std::lock_guard lock(m_lock);
    return m_path;
}

CString CTraceFile::FormatLine(const char* lineFormat, int hours, int minutes, int seconds, int milliseconds,
                               const char* text) {
    CString line;
    // The format must take four integers and then a string, in this order, because nothing checks
    // it against the arguments.
    line.Format(lineFormat, hours, minutes, seconds, milliseconds, text ? text : "");
    return line;
}

void CTraceFile::SetWallClock(WallClock clock) {
    // Write calls the clock while holding this lock, so a clock must not call back into the trace
    // file.
    std::lock_guard lock(m_lock);
    m_clock = std::move(clock);
}

void CTraceFile::Write(const char* text) {
    using namespace std::chrono;
    // One writer at a time, so lines of several threads never interleave.
    std::lock_guard lock(m_lock);
    if (m_path.IsEmpty() || m_lineFormat.IsEmpty()) return;
    const system_clock::time_point now = m_clock ? m_clock() : system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The remainder is negative for a time before 1970: -250 becomes 750, which keeps the field
    // within 0 to 999.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    const CString line = FormatLine(m_lineFormat, utc.tm_hour, utc.tm_min, utc.tm_sec, ms < 0 ? ms + 1000 : ms, text);
    platform::FileToWrite opened = platform::OpenFileToWrite(m_path, platform::WriteMode::Append, 0666);
    if (opened.outcome == platform::FileOpening::Refused && !m_refusalSaid) {
        std::fprintf(stderr, "Trace file not used, nothing is written to it: %s\n", opened.problem.c_str());
        m_refusalSaid = true;
    }
    // Declared after the lock and so destroyed before it: the file is closed, and its line
    // flushed, before another thread can write.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.TakeStream("a"), &std::fclose);
    if (!file) return;
    std::fputs(line, file.get());
}

CTraceFile& TheTraceFile() {
    static CTraceFile file;
    return file;
}

void WriteTrace(const char* text) { TheTraceFile().Write(text); }
