#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <sys/stat.h>
#include <memory>
#include <string>

#include "core/Wnd.h"

namespace {
std::string g_workDir;

void MakeWorkDir() {
    char pattern[] = "/tmp/varo-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    g_workDir = dir ? dir : "/tmp";
    for (const char* sub : {"/config", "/state", "/run"}) QDir().mkpath(QString::fromStdString(g_workDir + sub));
    // Qt takes a runtime folder only when it is private.
    ::chmod((g_workDir + "/run").c_str(), 0700);
    std::atexit([] { QDir(QString::fromStdString(g_workDir)).removeRecursively(); });
}
}  // namespace

// Called once before the first input: by libFuzzer, or by the replay driver.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    MakeWorkDir();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (g_workDir + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (g_workDir + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_workDir + "/run").c_str(), 1);
    static int appArgc = 1;
    static char appName[] = "varo-fuzz";
    static char* appArgv[] = {appName, nullptr};
    // Lives for the whole process: libFuzzer never returns from its loop normally.
    static auto* app = new QApplication(appArgc, appArgv);
    (void)app;
    return 0;
}

namespace fuzz {
void Pump() {
    for (int round = 0; round < 4; ++round) {
        platform::ProcessSentMessages();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

const char* WorkDir() { return g_workDir.c_str(); }

std::vector<std::vector<BYTE>> Split(const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits) {
    std::vector<std::vector<BYTE>> pieces;
    size_t pos = 0;
    size_t s = 0;
    while (pos < bytes.size()) {
        size_t length = splits.empty() ? bytes.size() : size_t(splits[s++ % splits.size()] % 64) + 1;
        if (length > bytes.size() - pos) length = bytes.size() - pos;
        pieces.emplace_back(bytes.begin() + long(pos), bytes.begin() + long(pos + length));
        pos += length;
    }
    return pieces;
}
}  // namespace fuzz
