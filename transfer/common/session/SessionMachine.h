#pragma once
// The session machine. A session of either tool over a serial line, a modem line or the
// LAN is a table of numbered steps, written as its state table reads: the line a step
// logs when it starts, what it does (1 success, 0 failure), and for each outcome the line
// logged and the step that follows. The machine walks the table; the one thing it adds is
// the line watch, the look before each step of a range at the line (or socket) and at the
// program's stop request, which sends a session whose line has gone to the step that
// takes the link down. Every path of a table ends in a step that leads to SESSION_ENDS.
//
// How a table reads and how a step is added: docs/session-machine.md.
#include <span>

#include "SessionContext.h"
#include "SessionLog.h"

inline constexpr int SESSION_ENDS = -1;

// Where an outcome leads: the line logged (null: none), then the next step. A hook, when
// given, runs after the line with that next step and gives the one to take instead; it
// holds what a Part does besides logging (a flag set, a thread ended, a count kept).
template <class Session>
struct StepBranch {
    const char* logs;
    int next;
    int (Session::*then)(int next) = nullptr;
};

template <class Session>
struct SessionStep {
    int state;
    const char* logsFirst;  // null: nothing
    int (Session::*action)();
    StepBranch<Session> success;
    StepBranch<Session> failure;
};

// Before each step from first to last: a line that is down (up() false; it logs what its
// link logs) or a stop request sends the session to the step down.
template <class Session>
struct LineWatch {
    int first;
    int last;
    bool (Session::*up)();
    int down;
};

template <class Session>
void RunSessionSteps(Session& session, const CSessionContext& context, std::span<const SessionStep<Session>> steps,
                     int first, const LineWatch<Session>& watch) {
    for (int state = first; state != SESSION_ENDS;) {
        if (state >= watch.first && state <= watch.last && (!(session.*watch.up)() || context.StopRequested()))
            state = watch.down;
        const SessionStep<Session>* step = nullptr;
        for (const SessionStep<Session>& s : steps)
            if (s.state == state) step = &s;
        // A table always names its next step; a slip in one ends the session, not the program.
        if (!step) return;
        if (step->logsFirst) LogStatus(step->logsFirst);
        const StepBranch<Session>& branch = (session.*step->action)() ? step->success : step->failure;
        if (branch.logs) LogStatus(branch.logs);
        state = branch.then ? (session.*branch.then)(branch.next) : branch.next;
    }
}
