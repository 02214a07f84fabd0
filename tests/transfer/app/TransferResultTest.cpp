// The result step: every result code's text in each tool, the step it leaves behind, and
// the report of a quit that the operator confirmed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "transfer/ToolFixture.h"
#include "common/app/TransferResult.h"

namespace {

// Runs the result step for both tools and checks the message box, the step left in ProgramStep and
// whether another transfer is offered. Each test sets the globals SessionResult,
// UserAbortRequested and ProgramStep after building its ToolFixture, because the fixture's
// constructor resets them. ShowTransferResult reads that state and gets the Again dialog as a
// callback, so a lambda can count the calls and choose the next step. Two tests call it directly;
// the last drives it through RunProgramSteps.
const std::string kRetry = "\n              Please try again in a few seconds";

// The codes with a text; every other code shows nothing.
std::map<int, std::string> ExpectedTexts(const TransferTool& tool) {
    const bool mertok = std::string(tool.name) == "Mertok";
    // Code 15 is the one entry whose text depends on the tool. Codes 27 to 31 add the retry line,
    // whose newline and leading spaces are part of the comparison.
    return {
        {4, "ERROR : CAPI is not installed !"},
        {5, "ERROR : CAPI version is lower than 2.0 !"},
        {6, "ERROR : CAPI registration failed !"},
        {7, "ERROR : Cannot create TRACE file !"},
        {8, "ERROR : Cannot open binary file !"},
        {9, "ERROR : Binary file size does not match !"},
        {10, "ERROR : Cannot create TRACE file !"},
        {11, "ERROR : Rejecting incoming calls failed !"},
        {12, "ERROR : Connection Setup failed !"},
        {13, "ERROR : Negotiation start phase failed !"},
        {14, "ERROR : Service negotiation phase failed !"},
        {15, mertok ? "ERROR : Remote system rejected DB Up/Downloading !" : "ERROR : Remote system rejected SW Upgrade !"},
        {16, "ERROR : Password Incorrect !"},
        {17, "ERROR : Remote system does not send checksum info !"},
        {18, "ERROR : Checksum does not match !"},
        {19, "ERROR : Remote system does not send RESTART_ACK !"},
        {20, "ERROR : Too many communication errors !"},
        {22, "ERROR : Cannot receive CONFIRM from CAPI !"},
        {23, "ERROR : Connection setup failed by time-out !"},
        {24, "ERROR : Remote system does not respond !"},
        {25, "ERROR : Invalid program state !"},
        {27, "ERROR : Connection setup was not successful !" + kRetry},
        {28, "ERROR : Abnormal disconnection during negotiation !" + kRetry},
        {29, "ERROR : Abnormal disconnection during checksum verification !" + kRetry},
        {30, "ERROR : Abnormal disconnection during restart procedure !" + kRetry},
        {31, "ERROR : Abnormal disconnection during data transmission !" + kRetry},
    };
}

class TransferResult : public ::testing::TestWithParam<const char*> {};

TEST_P(TransferResult, EveryResultCodeShowsItsTextWithTheStopIconThenAsksForAnotherTransfer) {
    const TransferTool& tool = ToolNamed(GetParam());
    const auto expected = ExpectedTexts(tool);
    // The range runs past both ends of the table, 4 to 31, and covers its gaps at 21 and 26, so
    // codes without a text are tried too.
    for (int code = -2; code <= 40; ++code) {
        // A fixture for each code empties the box record, which makes Count and Records()[0] speak
        // of this code alone.
        ToolFixture run(tool);
        SessionResult = code;
        ProgramStep = STEP_RESULT;
        int againShown = 0;
        // This start value stays in place if the callback is not called, so a missing call also
        // fails the step check.
        int stepAtAgain = -99;
        ShowTransferResult(tool, [&] {
            ++againShown;
            stepAtAgain = ProgramStep;
            ProgramStep = STEP_QUIT;
        });
        const auto it = expected.find(code);
        if (it == expected.end()) {
            EXPECT_EQ(run.Boxes().Count(), 0) << "code " << code << " showed \"" << run.Boxes().LastText() << "\"";
        } else {
            ASSERT_EQ(run.Boxes().Count(), 1) << "code " << code << " showed no text";
            EXPECT_EQ(run.Boxes().LastText(), it->second) << "code " << code;
            EXPECT_EQ(run.Boxes().Records()[0].type & MB_ICONMASK, MB_ICONSTOP) << "code " << code;
        }
        EXPECT_EQ(againShown, 1) << "code " << code;
        // The step is captured inside the callback, before STEP_QUIT overwrites it. Code 0 is
        // still at STEP_RESULT then; the others, even those without a text, have already moved to
        // STEP_PROGRESS.
        EXPECT_EQ(stepAtAgain, code == 0 ? STEP_RESULT : STEP_PROGRESS) << "code " << code;
    }
}

TEST_P(TransferResult, AConfirmedQuitIsReportedInsteadOfTheResultAndTheProgressStepComesAgain) {
    const TransferTool& tool = ToolNamed(GetParam());
    const bool mertok = std::string(tool.name) == "Mertok";
    ToolFixture run(tool);
    // Code 24 has a text of its own, so a single box with the abort text proves that the abort
    // replaces the result and does not precede it.
    SessionResult = 24;
    UserAbortRequested = 1;
    ProgramStep = STEP_RESULT;
    int againShown = 0;
    ShowTransferResult(tool, [&] { ++againShown; });
    ASSERT_EQ(run.Boxes().Count(), 1);
    EXPECT_EQ(run.Boxes().LastText(), mertok ? "ERROR : User has aborted database up/download !"
                                             : "ERROR : User has aborted software upgrade !");
    EXPECT_EQ(run.Boxes().Records()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(againShown, 0) << "the Again dialog followed an aborted transfer";
    EXPECT_EQ(ProgramStep, STEP_PROGRESS);
    EXPECT_EQ(UserAbortRequested, 0) << "the abort request was not cleared";
}

TEST_P(TransferResult, AQuitWithResultZeroReportsTheAbortThenRunsTheReportOnceMore) {
    const TransferTool& tool = ToolNamed(GetParam());
    ToolFixture run(tool);
    SessionResult = 0;
    UserAbortRequested = 1;
    ProgramStep = STEP_RESULT;
    int againShown = 0;
    ProgramStepHandlers handlers;
    handlers.result = [&] {
        ShowTransferResult(tool, [&] {
            ++againShown;
            // Leaving by STEP_QUIT gives the step loop its end.
            ProgramStep = STEP_QUIT;
        });
    };
    // The handler runs twice. The first pass uses up the abort request on its box; the second
    // finds no request and code 0, which has no text, so the box count stays at 1 and the callback
    // runs.
    RunProgramSteps(handlers);
    EXPECT_EQ(run.Boxes().Count(), 1) << "only the abort is reported";
    EXPECT_EQ(againShown, 1) << "the second report asks for another transfer";
}

// ToolNamed turns any name other than "Mertok" into Pellan, so a further tool needs its own branch
// there before its name is added here.
INSTANTIATE_TEST_SUITE_P(BothTools, TransferResult, ::testing::Values("Mertok", "Pellan"));

}  // namespace
