// A run's set-up: the trace file's place and name by tool, start folder and local time.
#include <gtest/gtest.h>

#include "transfer/ToolFixture.h"
#include "common/control/ControlLog.h"
#include "common/session/TraceFile.h"
#include "core/Profile.h"

namespace {

TEST(TransferRun, TheTraceFileLiesInTheStartFolderAndIsNamedByToolAndLocalStartTime) {
    std::tm local{};
    local.tm_mon = 0;  // January
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    EXPECT_EQ(MakeTraceFileStamp(local), "01050907");
    for (const TransferTool* tool : {&MertokTool(), &PellanTool()}) {
        ToolFixture run(*tool);
        ProgramStep = STEP_QUIT;
        TransferRunning = 1;
        BeginTransferRun(*tool, "/srv/transfer", local);
        EXPECT_EQ(&CurrentTool(), tool);
        EXPECT_EQ(ProgramStep, STEP_SYSTEM_SELECT);
        EXPECT_EQ(TransferRunning, 0);
        EXPECT_EQ(StartFolderKnown(), 1);
        const char* name = tool == &MertokTool() ? "VIdErir_trace_01050907.txt" : "ZAvaviva_trace_01050907.txt";
        EXPECT_EQ(TheTraceFile().Path(), CString("/srv/transfer/") + name);

        // A start folder that could not be read puts the trace where "C:\" files go.
        BeginTransferRun(*tool, "", local);
        EXPECT_EQ(StartFolderKnown(), 0);
        EXPECT_EQ(TheTraceFile().Path(), platform::StateDir() + "/" + name);
    }
    TheTraceFile().Configure("", "", "", "");
    SetControlLogSinks(nullptr, nullptr);
}

}  // namespace
