// The scripts a newcomer starts Caldra with: without a display they say so in one
// sentence, and the demo hands its password and model to the simulated system; each
// launcher (the transfer tools' too) names a model it does not know. And the test tool
// a newcomer hands Caldra an address with from a shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

QString BinDir() { return QCoreApplication::applicationDirPath(); }

// The environment of a shell on a machine without a desktop.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    return env;
}

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ScriptRun RunScript(const QString& script, const QStringList& args, const QProcessEnvironment& env,
              const QString& workDir = QString()) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    process.start("/bin/bash", QStringList{script} + args);
    ScriptRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool WriteExecutable(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(StartScripts, WithoutADisplayEachSaysSoInOneSentenceAndFails) {
    const struct {
        const char* name;
        QString script;
        QStringList args;
    } cases[] = {
        {"run-caldra.sh", BinDir() + "/run-caldra.sh", {}},
        {"build.sh run", QString::fromUtf8(VARO_SOURCE_DIR) + "/build.sh", {"run"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::exists(c.script));
        const ScriptRun run = RunScript(c.script, c.args, WithoutDisplay());
        EXPECT_NE(run.exitCode, 0) << "a start without a display must fail";
        EXPECT_NE(run.exitCode, -1) << "the script did not end by itself";
        const QStringList lines = run.err.trimmed().split('\n');
        EXPECT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("graphical desktop session")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("QT_QPA_PLATFORM=offscreen")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// run-caldra.sh beside stand-ins for the two programs: the simulated system records its
// arguments (the model, the password and the MPB version asked for), Caldra says where
// it runs and ends.
void PlaceDemoStandIns(const QTemporaryDir& dir) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(BinDir() + "/run-caldra.sh", dir.filePath("run-caldra.sh")));
    ASSERT_TRUE(WriteExecutable(dir.filePath("varo-sim"),
                                "#!/bin/sh\necho \"$@\" > '" + dir.filePath("sim-args").toUtf8() +
                                    "'\necho 'varo-sim: VARO-S listening on 127.0.0.1:5999'\nexec sleep 30\n"));
    ASSERT_TRUE(WriteExecutable(dir.filePath("caldra"), "#!/bin/sh\necho \"caldra port $VARO_LAN_PORT\"\n"
                                                        "echo \"caldra in $PWD\"\n"
                                                        "echo \"caldra config $XDG_CONFIG_HOME\"\n"));
}

QProcessEnvironment DemoEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"VARO_SIM_PASSWORD", "VARO_SIM_MODEL", "VARO_SIM_PORT", "VARO_SIM_MPB", "VARO_NO_SIM"})
        env.remove(name);
    return env;
}

TEST(StartScripts, TheDemoHandsThePasswordAndTheModelToTheSimulatedSystem) {
    QTemporaryDir dir;
    PlaceDemoStandIns(dir);
    const QString argsFile = dir.filePath("sim-args");

    struct Case {
        const char* password;  // null: not set
        const char* model;
        const char* expectedArgs;
        const char* mpb = nullptr;
    };
    for (const Case& c : {Case{"4321", "VARO-S", "--model VARO-S --password 4321 --port 0"},
                          Case{nullptr, nullptr, "--model VARO-M --password 1234 --port 0"},
                          Case{nullptr, "VARO-M-Hotel", "--model VARO-M-Hotel --password 1234 --port 0"},
                          Case{nullptr, nullptr, "--model VARO-M --password 1234 --port 0 --mpb-version 2.2Fb",
                               "2.2Fb"}}) {
        SCOPED_TRACE(c.expectedArgs);
        QFile::remove(argsFile);
        QProcessEnvironment env = DemoEnvironment();
        if (c.password) env.insert("VARO_SIM_PASSWORD", c.password);
        if (c.mpb) env.insert("VARO_SIM_MPB", c.mpb);
        if (c.model) env.insert("VARO_SIM_MODEL", c.model);
        const ScriptRun run = RunScript(dir.filePath("run-caldra.sh"), {}, env, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("caldra port 5999")) << run.out.toStdString();
        QFile args(argsFile);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the simulated system was not started";
        EXPECT_EQ(QString::fromUtf8(args.readAll()).trimmed(), c.expectedArgs);
    }
}

// Each user's demo is the user's own: its profile and Caldra's trace files (Caldra runs
// there) under the user's state folder, nothing beside the programs.
TEST(StartScripts, TheDemoIsKeptInTheUsersStateFolder) {
    QTemporaryDir dir, state;
    PlaceDemoStandIns(dir);
    ASSERT_TRUE(state.isValid());
    QProcessEnvironment env = DemoEnvironment();
    env.insert("XDG_STATE_HOME", state.path());
    const QString demo = state.path() + "/varo/demo";
    const ScriptRun run = RunScript(dir.filePath("run-caldra.sh"), {}, env, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("caldra in " + demo + "/caldra\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("caldra config " + demo + "/config\n")) << run.out.toStdString();
    QFile profile(demo + "/config/varo/Caldra for VARO Series.ini");
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly)) << "no demo profile in the state folder";
    EXPECT_TRUE(profile.readAll().contains("History%200=127.0.0.1"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("demo-config"))) << "the demo was kept beside the programs";
}

// A model the simulated system does not know is named with those it knows, and nothing
// is started: neither the simulated system (nor the transfer tools' sample files) nor the
// program. VARO-MX is the transfer tools' own name for the VARO-L.
TEST(StartScripts, EachLauncherNamesAModelItDoesNotKnowAndStartsNothing) {
    const struct {
        const char* script;
        const char* model;
        const char* message;
    } cases[] = {
        {"run-caldra.sh", "VARO-X", "run-caldra: unknown model VARO-X (VARO-S, VARO-M or VARO-L, each also with -Hotel)"},
        {"run-mertok.sh", "VARO-MX",
         "run-mertok: unknown model VARO-MX (VARO-S, VARO-M or VARO-L, each also with -Hotel; the tool's VARO-MX is "
         "VARO-L)"},
        {"run-pellan.sh", "VARO-S-Hotelx",
         "run-pellan: unknown model VARO-S-Hotelx (VARO-S, VARO-M or VARO-L, each also with -Hotel; the tool's "
         "VARO-MX is VARO-L)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QTemporaryDir dir, state;
        PlaceDemoStandIns(dir);
        ASSERT_TRUE(state.isValid());
        ASSERT_TRUE(QFile::copy(BinDir() + "/transfer-demo.sh", dir.filePath("transfer-demo.sh")));
        if (!QFile::exists(dir.filePath(c.script))) {
            ASSERT_TRUE(QFile::copy(BinDir() + "/" + c.script, dir.filePath(c.script)));
        }
        for (const char* tool : {"mertok", "pellan"})
            ASSERT_TRUE(WriteExecutable(dir.filePath(tool), QByteArray("#!/bin/sh\necho '") + tool + " started'\n"));
        QProcessEnvironment env = DemoEnvironment();
        env.insert("VARO_SIM_MODEL", c.model);
        env.insert("XDG_STATE_HOME", state.path());
        const ScriptRun run = RunScript(dir.filePath(c.script), {}, env, dir.path());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, -1) << "the script did not end by itself";
        EXPECT_EQ(run.err.trimmed(), c.message);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("sim-args"))) << "the simulated system was started";
        EXPECT_TRUE(run.out.isEmpty()) << "a program was started: " << run.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(state.filePath("varo"))) << "the demo was made";
    }
}

// The test tool that plays another program says when no window answered its
// WM_COPYDATA, and so does its exit status.
TEST(StartScripts, TheTestPeerFailsWhenNoWindowAnswers) {
    QProcess peer;
    peer.start(BinDir() + "/varo-test-peer", {"send-copydata", "no window has this title", "0", "192.0.2.10"});
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAllStandardOutput().trimmed(), "failed");
}

}  // namespace
