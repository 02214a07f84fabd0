#pragma once
// The order a busy machine may choose when a thread starts another: the new thread runs
// ahead while its starter is still inside the thread library's start call. A test asks for
// it with HoldNextStart on the starting thread; the next thread that thread starts holds
// it, right after the thread exists and before the start call returns, until Release.
namespace starter_hold {
// Holds the calling thread in its next thread start.
void HoldNextStart();
// Lets the held starter go on; called by the new thread (or anyone else).
void Release();
}  // namespace starter_hold
