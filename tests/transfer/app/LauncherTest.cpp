// The launchers a newcomer tries Mertok and Pellan with, run headless as a newcomer
// would: each starts the simulated system, writes the tool's demo profile and sample
// files, and the tool (here a stand-in that walks the real wizard, taking what the
// profile offers) completes one transfer; nothing of the simulated system is left.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

namespace {

QString BinDir() { return QCoreApplication::applicationDirPath(); }

bool WriteExecutable(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TraceIn(const QString& folder) {
    const QStringList files = QDir(folder).entryList({"*_trace_*.txt"}, QDir::Files);
    QString all;
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
    }
    return all;
}

struct LauncherCase {
    const char* script;
    std::vector<std::pair<const char*, const char*>> env;
    const char* box;         // the box that ends the transfer, or null: none
    const char* traceLines;  // "|"-separated lines the tool's trace must hold
    const char* sample;      // the sample file the launcher made, in the user's demo
    // The simulated system tells its port late, as a crowded machine may start it: only
    // after the launcher has looked for it 150 times, more looks than five seconds hold.
    bool slowStart = false;
};

TEST(Launchers, EachCompletesOneTransferAgainstItsSimulatedSystem) {
    const LauncherCase cases[] = {
        {"run-mertok.sh", {}, "Success to up/download DB !", "Sending data...Success|MP30002.2Ah",
         "SAMPLE-VARO-M.USR", true},
        {"run-mertok.sh", {{"VARO_SIM_LINK", "serial"}, {"VARO_SIM_MODEL", "VARO-S"}, {"VARO_SIM_PASSWORD", "4321"}},
         "Success to up/download DB !", "Connecting to Serial port...Success|Sending data...Success",
         "SAMPLE-VARO-S.USR"},
        {"run-pellan.sh", {{"VARO_SIM_MPB", "2.2Fb"}}, nullptr, "Requesting flash...Success|MP30002.2Fb",
         "SAMPLE.BIN"},
    };
    for (const LauncherCase& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.env.empty() ? "" : std::string(" with ") + c.env.front().first));
        // The launcher beside the real simulated system and a stand-in for the tool.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char* script : {c.script, "transfer-demo.sh"})
            ASSERT_TRUE(QFile::copy(BinDir() + "/" + script, dir.filePath(script))) << script;
        if (c.slowStart) {
            // The launcher's pauses between its looks count the looks and take no time; the
            // system's server waits for 150 of them before it starts.
            const QByteArray looks = dir.filePath("looks").toUtf8();
            ASSERT_TRUE(QDir(dir.path()).mkdir("pauses"));
            ASSERT_TRUE(WriteExecutable(dir.filePath("pauses/sleep"), "#!/bin/sh\necho >>'" + looks + "'\n"));
            ASSERT_TRUE(WriteExecutable(dir.filePath("varo-sim"),
                                        "#!/bin/sh\n"
                                        "case \" $* \" in *\" --port \"*)\n"
                                        "  until [ -f '" + looks + "' ] && [ $(wc -l <'" + looks + "') -ge 150 ]; do\n"
                                        "    /bin/sleep 0.01\n"
                                        "  done ;;\n"
                                        "esac\n"
                                        "exec '" + BinDir().toUtf8() + "/varo-sim' \"$@\"\n"));
        } else {
            ASSERT_TRUE(QFile::link(BinDir() + "/varo-sim", dir.filePath("varo-sim")));
        }
        for (const char* tool : {"mertok", "pellan"})
            ASSERT_TRUE(WriteExecutable(dir.filePath(tool), "#!/bin/sh\nexec '" + BinDir().toUtf8() +
                                                                "/varo-test-walker' " + tool + "\n"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"VARO_SIM_MODEL", "VARO_SIM_PASSWORD", "VARO_SIM_MPB", "VARO_SIM_LINK", "VARO_NO_SIM",
                                 "VARO_TRANSFER_PORT", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QTemporaryDir state;
        ASSERT_TRUE(state.isValid());
        env.insert("XDG_STATE_HOME", state.path());
        for (const auto& [name, value] : c.env) env.insert(name, value);
        if (c.slowStart) env.insert("PATH", dir.filePath("pauses") + ":" + env.value("PATH"));
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        // A group of its own, so that whatever it leaves running can be found and ended.
        launcher.setChildProcessModifier([] { ::setsid(); });
        launcher.start("/bin/bash", {dir.filePath(c.script)});
        ASSERT_TRUE(launcher.waitForStarted());
        const pid_t group = pid_t(launcher.processId());
        const bool ended = launcher.waitForFinished(600000);  // a hang's guard: a crowded machine slows the transfer
        const bool leftOver = ::kill(-group, 0) == 0;
        if (!ended || leftOver) ::kill(-group, SIGKILL);
        launcher.waitForFinished();
        const QString out = QString::fromUtf8(launcher.readAllStandardOutput());
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        ASSERT_TRUE(ended) << "the launcher did not end\n" << out.toStdString() << err.toStdString();
        EXPECT_FALSE(leftOver) << "the simulated system was left running";
        EXPECT_EQ(launcher.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(out.contains("walker: done")) << out.toStdString() << err.toStdString();

        QStringList boxes;
        for (const QString& line : out.split('\n'))
            if (line.startsWith("box: ")) boxes << line.mid(5);
        EXPECT_EQ(boxes, c.box ? QStringList{c.box} : QStringList{}) << out.toStdString();
        // Each user's demo is kept in the user's state folder, nothing beside the programs.
        const QString demo = state.filePath("varo/demo/transfer");
        EXPECT_TRUE(QFile::exists(QDir(demo).filePath(c.sample))) << c.sample;
        EXPECT_FALSE(QDir(state.filePath("varo/demo/config/varo")).entryList({"*.ini"}).isEmpty()) << "no demo profile";
        for (const char* beside : {"demo-transfer", "demo-config"})
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(beside))) << beside << " beside the programs";
        const QString trace = TraceIn(demo);
        for (const QString& line : QString(c.traceLines).split('|'))
            EXPECT_TRUE(trace.contains(line)) << line.toStdString() << "\n" << trace.toStdString();
    }
}

TEST(Launchers, WithoutADisplayEachSaysSoInOneSentenceAndStartsNothing) {
    for (const char* script : {"run-mertok.sh", "run-pellan.sh"}) {
        SCOPED_TRACE(script);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {script, "transfer-demo.sh"})
            ASSERT_TRUE(QFile::copy(BinDir() + "/" + name, dir.filePath(name))) << name;
        ASSERT_TRUE(QFile::link(BinDir() + "/varo-sim", dir.filePath("varo-sim")));
        QTemporaryDir state;
        ASSERT_TRUE(state.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VARO_NO_SIM"}) env.remove(name);
        env.insert("XDG_STATE_HOME", state.path());
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.start("/bin/bash", {dir.filePath(script)});
        ASSERT_TRUE(launcher.waitForFinished(60000));
        EXPECT_NE(launcher.exitCode(), 0);
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        EXPECT_EQ(err.trimmed().split('\n').size(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("graphical desktop session")) << err.toStdString();
        EXPECT_TRUE(err.contains("QT_QPA_PLATFORM=offscreen")) << err.toStdString();
        EXPECT_FALSE(QDir(state.filePath("varo/demo")).exists()) << "nothing is made before the display is known";
    }
}

}  // namespace
