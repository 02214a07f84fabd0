// Every test program runs headless, with settings, state and temporary files in a folder of
// its own. A test process that ends without unwinding (a death test's child, a crash) leaves
// its temporary folders inside that folder, which the program removes when it ends.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "PausedClock.h"
#include "ui/ScriptedDialogs.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's temporary folder is empty when TMPDIR names no folder, and a QTemporaryDir
    // would then be made in /.
    const QString temp = QDir::tempPath();
    std::unique_ptr<QTemporaryDir> home;
    if (!temp.isEmpty()) home = std::make_unique<QTemporaryDir>();
    QString problem;
    if (!home)
        problem = "TMPDIR " + qEnvironmentVariable("TMPDIR") + " is no folder";
    else if (!home->isValid())
        problem = temp + ": " + home->errorString();
    else if (!QDir(home->path()).mkdir("tmp"))
        problem = home->path() + "/tmp cannot be made";
    // Without it the tests would write into the user's own settings, state and temporary folders.
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s: cannot make a temporary folder of its own (%s); no test runs\n", argv[0],
                     problem.toLocal8Bit().constData());
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (home->path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_STATE_HOME", (home->path() + "/state").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", (home->path() + "/run").toLocal8Bit().constData(), 1);
    setenv("TMPDIR", (home->path() + "/tmp").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog the guard had to end fails the test that was waiting on it, by its name.
    platform::ScriptedDialogs::SetFailureReporter([](const CString& text) { ADD_FAILURE() << text.c_str(); });
    // A hang the paused clock found fails the test under way, and the run ends there: its
    // threads will not come back to end it.
    paused_clock::Engine::SetHangReporter([&home](const std::string& text) {
        ADD_FAILURE() << text;
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            std::printf("[  FAILED  ] %s.%s (hung)\n", test->test_suite_name(), test->name());
        std::fflush(stdout);
        home->remove();
    });
    return RUN_ALL_TESTS();
}
