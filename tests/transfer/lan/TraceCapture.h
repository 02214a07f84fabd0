#pragma once
// The session log's lines as the trace file kept them, for a test's length.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "common/session/TraceFile.h"

class TraceCapture {
public:
    TraceCapture() {
        TheTraceFile().Configure("%s\\lan_trace_%s.txt", "[%02d:%02d:%02d.%03d]%s\n", CString(m_dir.path()), "run");
    }
    ~TraceCapture() { TheTraceFile().Configure("", "", "", ""); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string Text() const {
        QFile file(TheTraceFile().Path().toQString());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }
    // How many lines are exactly this text.
    int Count(const std::string& line) const {
        const std::string text = Text();
        int n = 0;
        for (size_t at = 0; (at = text.find("]" + line + "\n", at)) != std::string::npos; ++at) ++n;
        return n;
    }
    bool Has(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    QTemporaryDir m_dir;
};
