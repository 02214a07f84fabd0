// Every test program runs headless, with settings, state and temporary files in a folder of
// its own. A test process that ends without unwinding (a death test's child, a crash) leaves
// its temporary folders inside that folder, which the program removes when it ends.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (home.isValid()) {
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
        setenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit().constData(), 1);
        if (QDir(home.path()).mkdir("tmp")) setenv("TMPDIR", (home.path() + "/tmp").toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
