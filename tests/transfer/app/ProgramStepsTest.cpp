// The wizard's step loop: each step shows its dialog, the progress step starts with no
// result, the result step may send the operator round again, an unknown step halts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/ToolFixture.h"
#include "common/app/ProgramSteps.h"

namespace {

// Filled through references captured by the handlers, so it must outlive the step loop that calls
// them.
struct Recorder {
    std::vector<std::string> shown;
    std::vector<int> resultsAtProgress;
};

ProgramStepHandlers Handlers(Recorder& r, std::vector<int> nextSteps) {
    // The five handlers each copy next, but the shared pointer gives them one common queue, so
    // steps are used up in order whichever dialog is shown.
    auto queue = std::make_shared<std::vector<int>>(std::move(nextSteps));
    auto next = [queue] {
        // A loop that outlasts its script is told to quit instead of going round forever.
        int step = queue->empty() ? STEP_QUIT : queue->front();
        if (!queue->empty()) queue->erase(queue->begin());
        ProgramStep = step;
    };
    return {
        [&r, next] { r.shown.push_back("system"); next(); },
        [&r, next] { r.shown.push_back("link"); next(); },
        [&r, next] { r.shown.push_back("user"); next(); },
        [&r, next] {
            r.shown.push_back("progress");
            r.resultsAtProgress.push_back(SessionResult);
            // Leaves a result behind, so a second progress step records -1 only if the loop has
            // reset it.
            SessionResult = 1;
            next();
        },
        [&r, next] { r.shown.push_back("result"); next(); },
    };
}

TEST(ProgramSteps, APassOfTheWizardShowsEachStepInTurnAndAnotherPassStartsAtSystemSelection) {
    ToolFixture run(MertokTool());
    Recorder r;
    // Set after the fixture, whose constructor puts -1 here; the stale 7 makes the first progress
    // step prove the reset too.
    SessionResult = 7;
    // The fixture starts at system selection, and each number is the step chosen by the dialog
    // just shown: 3 then 2 goes from progress back to user, and the last 7 ends the loop after the
    // result.
    RunProgramSteps(Handlers(r, {1, 2, 3, 5, 0, 1, 2, 3, 2, 3, 5, 7}));
    const std::vector<std::string> expected{"system", "link", "user",     "progress", "result", "system", "link",
                                            "user",   "progress", "user", "progress", "result"};
    EXPECT_EQ(r.shown, expected);
    EXPECT_EQ(r.resultsAtProgress, (std::vector<int>{-1, -1, -1})) << "each progress step starts without a result";
    EXPECT_EQ(run.Boxes().Count(), 0);
}

TEST(ProgramSteps, StepSixEndsTheLoopQuietly) {
    ToolFixture run(PellanTool());
    Recorder r;
    RunProgramSteps(Handlers(r, {6}));
    EXPECT_EQ(r.shown, std::vector<std::string>{"system"});
    EXPECT_EQ(run.Boxes().Count(), 0);
}

TEST(ProgramSteps, AnInvalidStepIsReportedOnceAndHaltsTheProgram) {
    // A fresh fixture for each value puts the step back to system selection and starts with no
    // recorded boxes.
    for (int invalid : {4, 8, -1, 100}) {
        ToolFixture run(MertokTool());
        Recorder r;
        // The trailing 0 would show "system" a second time if the loop went on past the invalid
        // step.
        RunProgramSteps(Handlers(r, {1, invalid, 0}));
        EXPECT_EQ(r.shown, (std::vector<std::string>{"system", "link"})) << "step " << invalid;
        ASSERT_EQ(run.Boxes().Count(), 1) << "step " << invalid;
        EXPECT_EQ(run.Boxes().LastText(), "Invalid Program Step !\nProgram Halted ...");
        EXPECT_EQ(run.Boxes().Records()[0].type & MB_ICONMASK, MB_ICONSTOP);
    }
}

}  // namespace
