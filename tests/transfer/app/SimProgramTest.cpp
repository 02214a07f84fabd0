// varo-sim, the simulated system the launchers start: an option it cannot follow ends it
// at once, with a line that says why and a non-zero status, never a system that runs
// without what was asked of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <unistd.h>

#include <optional>
#include <string>

#include "transfer/TransferPort.h"

namespace {

QString SimProgram() { return QCoreApplication::applicationDirPath() + "/varo-sim"; }

struct SimRun {
    bool ended = false;  // by itself, before it said it was listening
    int status = -1;
    QString output;  // standard output and error, in the order written
};

// Starts varo-sim and waits until it ends or says it listens; one that listens is ended
// with SIGTERM, as a person ends it with Ctrl+C.
SimRun RunSim(const QStringList& arguments) {
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(SimProgram(), arguments);
    SimRun run;
    if (!sim.waitForStarted()) return run;
    while (!run.output.contains("listening on") && sim.waitForReadyRead(-1))
        run.output += QString::fromUtf8(sim.readAll());
    run.ended = !run.output.contains("listening on");
    if (!run.ended) ::kill(pid_t(sim.processId()), SIGTERM);
    sim.waitForFinished(-1);
    run.output += QString::fromUtf8(sim.readAll());
    run.status = sim.exitStatus() == QProcess::NormalExit ? sim.exitCode() : -1;
    return run;
}

TEST(SimProgram, RefusesAValueThatIsNoPortNumberModelOrVersion) {
    const QString port = "a port number from 0 to 65535";
    const struct {
        QString option, value, takes;
    } cases[] = {
        {"--port", "", port},
        {"--port", "x", port},
        {"--port", "5103x", port},
        {"--port", " 5103", port},
        {"--port", "+5103", port},
        {"--port", "-0", port},
        {"--port", "65536", port},
        {"--port", "99999999999", port},
        {"--transfer-port", "", port},
        {"--transfer-port", "0x10", port},
        {"--model", "", "VARO-S, VARO-M or VARO-L, each also with -Hotel"},
        {"--mpb-version", "2.2", "an MPB version such as 2.2Fb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.option + " \"" + c.value + "\"").toStdString());
        // --help ends a program that took the value at once, with status 0.
        const SimRun run = RunSim({c.option, c.value, "--help"});
        ASSERT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.status, 2) << run.output.toStdString();
        const QString says = "varo-sim: " + c.option + " takes " + c.takes + ", not \"" + c.value + "\"\n";
        EXPECT_TRUE(run.output.startsWith(says)) << run.output.toStdString();
    }
}

TEST(SimProgram, EndsWhenAPortAskedForCannotBeListenedOn) {
    const HeldLoopbackPort busy(0, true);
    ASSERT_TRUE(busy.Port());
    const QString port = QString::number(*busy.Port());
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{"--port", port, "--transfer-port", "0"}, "varo-sim: cannot listen on port " + port},
        {{"--port", "0", "--transfer-port", port}, "varo-sim: cannot listen on transfer port " + port},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SimRun run = RunSim(c.arguments);
        EXPECT_TRUE(run.ended) << "it ran on without the port asked for\n" << run.output.toStdString();
        EXPECT_EQ(run.status, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(c.says)) << run.output.toStdString();
    }
}

TEST(SimProgram, RunsWithoutTheTransferServiceWhenItsDefaultPortIsBusy) {
    // A second varo-sim beside the first still serves Caldra.
    const HeldLoopbackPort busy(5002, true);
    if (!busy.Port()) GTEST_SKIP() << "port 5002 is another program's here";
    const SimRun run = RunSim({"--port", "0"});
    EXPECT_FALSE(run.ended) << run.output.toStdString();
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("varo-sim: no transfer service, cannot listen on port 5002"))
        << run.output.toStdString();
}

}  // namespace
