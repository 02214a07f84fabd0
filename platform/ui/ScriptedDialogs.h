#pragma once
// While alive, every modal dialog (and property sheet, and file dialog) that opens is
// handed to the test, from inside its own loop, to be filled and confirmed as a person
// would. Dialogs are matched to expectations by template id, in the order they open.
// A dialog nothing expects is cancelled at once and recorded; a dialog a filler leaves
// open (one that closes itself when an answer arrives) keeps running, up to a guard's
// generous while: then the test fails, naming it, and the run ends (that dialog and every
// other still open are ended, and any dialog that opens after them cannot be shown, so
// that a program's loop of steps ends instead of showing a step again and again).
#include <functional>
#include <memory>
#include <vector>

#include "DialogDriver.h"

namespace platform {

class ScriptedDialogs {
public:
    using Filler = std::function<void(DialogDriver&)>;

    struct Record {
        UINT templateId = 0;
        CString caption;
        int result = -1;
        bool expected = false;
    };

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next dialog of this template is given to fill. A null filler lets it run.
    void Expect(UINT templateId, Filler fill);
    // For dialogs no expectation takes; answer true when handled.
    void SetHandler(std::function<bool(DialogDriver&)> handler);
    // Hands each dialog over as soon as it is made, before its loop turns: one that is
    // answered (or nothing expects) ends without running a loop. For callers that open
    // many dialogs and only answer them, such as a fuzz target.
    void AnswerBeforeTheLoop();
    // Forgets the records of the dialogs that ended.
    void ClearRecords();
    // The guard's while, for a test of the guard itself; every other test keeps kStuckMs.
    void SetStuckAfter(int ms);
    // Where a dialog ended by the guard is told, process-wide: the test programs make it a
    // failure of the running test. Without one it goes to stderr.
    static void SetFailureReporter(std::function<void(const CString&)> report);

    // Every modal window that ended, in the order they ended.
    std::vector<Record> Records() const;
    int UnexpectedCount() const;
    // Expectations no dialog has met yet.
    std::vector<UINT> Pending() const;
    // The file dialogs' template id in records and expectations.
    static constexpr UINT kFileDialog = 0xF11E;
    // Two thirds of the time-out CTest gives a group, so that a stuck test is still named: a
    // dialog that watches a long transfer on a crowded machine stays open for many minutes.
    static constexpr int kStuckMs = 20 * 60 * 1000;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
