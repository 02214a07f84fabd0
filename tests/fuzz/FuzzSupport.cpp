#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Wnd.h"

namespace {
std::string g_workDir;

void MakeWorkDir() {
    // In memory where the system offers it: the targets that read files write one per input.
    // Named by the process, so that tools/fuzz/run-fuzzers removes it after a fuzzer that
    // ended without its exit handlers (a finding, an interruption).
    const std::string name = "/varo-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
    std::string inMemory = "/dev/shm" + name;
    std::string onDisk = "/tmp" + name;
    const char* dir = ::mkdtemp(inMemory.data());
    if (!dir) dir = ::mkdtemp(onDisk.data());
    auto stop = [](const char* what) {
        std::fprintf(stderr, "fuzz target: cannot make %s: %s\n", what, std::strerror(errno));
        std::exit(1);
    };
    // Never another folder in its place: the run writes its state there and empties it at its end.
    if (!dir) stop("a private folder in /dev/shm or /tmp");
    g_workDir = dir;
    std::atexit([] { QDir(QString::fromStdString(g_workDir)).removeRecursively(); });
    // Private, as Qt takes a runtime folder only when it is.
    for (const char* sub : {"/config", "/state", "/run"})
        if (::mkdir((g_workDir + sub).c_str(), 0700) != 0) stop((g_workDir + sub).c_str());
}
}  // namespace

// Called once before the first input: by libFuzzer, or by the replay driver.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    MakeWorkDir();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's own event loop rather than glib's: glib wakes its loop with a write for every
    // posted message, which cost the targets that post as much as the code they run.
    setenv("QT_NO_GLIB", "1", 1);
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
void Pump(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        platform::ProcessSentMessages();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void RunPosted() {
    for (int round = 0; round < 4; ++round) {
        platform::ProcessSentMessages();
        QCoreApplication::sendPostedEvents();
    }
}

const char* WorkDir() { return g_workDir.c_str(); }

std::vector<std::vector<BYTE>> Split(const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits) {
    // Each piece its own allocation of its exact size, so that a read past one is caught.
    auto lengthAt = [&](size_t s, size_t left) {
        const size_t length = splits.empty() ? left : size_t(splits[s % splits.size()] % 64) + 1;
        return std::min(length, left);
    };
    size_t count = 0;
    for (size_t pos = 0; pos < bytes.size(); ++count) pos += lengthAt(count, bytes.size() - pos);
    std::vector<std::vector<BYTE>> pieces;
    pieces.reserve(count);
    for (size_t pos = 0, s = 0; pos < bytes.size(); ++s) {
        const size_t length = lengthAt(s, bytes.size() - pos);
        pieces.emplace_back(bytes.begin() + long(pos), bytes.begin() + long(pos + length));
        pos += length;
    }
    return pieces;
}
}  // namespace fuzz
