#pragma once
// The request gateway's common shape: every request method counts the replies it
// expects into the pending count, sends through the one protocol object, and for a
// write waits in the modal wait window for the answer. The pending count and the wait
// windows also close the reads: the last reply closes the modeless wait window.
// Each command group family declares its methods in its own Gateway<Family>.h on this
// base; the application object derives from them all, so CCaldraApp::RequestSTNAttribute1
// still names a method.
#include <functional>
#include <memory>

#include "engine/Protocol.h"

class CCommunicatingDlg;
class CLogonState;
class CWnd;

// Set by pages that write in several steps: a successful write answer then shows no message.
extern int g_quietUpdate;

class CGatewayCommon {
public:
    CGatewayCommon();
    virtual ~CGatewayCommon();
    CGatewayCommon(const CGatewayCommon&) = delete;
    CGatewayCommon& operator=(const CGatewayCommon&) = delete;

    // ---- pending-reply count ----
    void AddPendingReplies(int n) { m_pendingReplies += n; }
    int GetPendingReplies() const { return m_pendingReplies; }
    void DecrementPendingReplies() {
        --m_pendingReplies;
        ++m_repliesTaken;
    }
    // Replies taken since the program started; the reply watchdog reads it to tell a
    // busy line, whose count of due replies can stand at one value, from a dead one.
    unsigned GetRepliesTaken() const { return m_repliesTaken; }
    void ClearPendingReplies() { m_pendingReplies = 0; }
    // A reply has arrived: one less is due; the last one closes the wait window.
    void CountReplyReceived();

    // ---- wait windows ----
    // Opens the modeless wait window before reads and disables the main window; 0 when one is open.
    int ShowWaitDialog();
    // Runs the modal wait window until the answer ends it: 1 for OK; 0 at once when one is open.
    int WaitForReplies();
    void EndWaitOk();
    void EndWaitCancel();
    // Enables the main window and closes the wait window: 1 when there was one.
    int CloseWaitDialog();
    int BeginRequest() { return ShowWaitDialog(); }
    bool IsWaitDialogOpen() const { return m_waitDlg != nullptr; }
    CCommunicatingDlg* GetWaitDialog() const { return m_waitDlg; }
    // Called by the write-answer handler: a write that was refused in one of its answers.
    void NoteWriteRefused() { m_writeRefused = true; }
    bool WasWriteRefused() const { return m_writeRefused; }

    // Log-on chain: the MPB version.
    int RequestSysiMpbverL();

    // The one protocol object every request leaves through.
    CProtocol m_protocol;

protected:
    // The window the wait windows belong to and disable while they are open; null while there is none.
    void SetWaitOwner(CWnd* owner) { m_waitOwner = owner; }
    // What the log-on learnt of the connected system, which some reads need.
    void SetConnectedSystem(const CLogonState* system) { m_system = system; }
    // The SystemCategory of the connected system: some reads are answered once per port or slot.
    int ConnectedCategory() const;

    // The common shape of a request: count, send, and for a write wait for the answer.
    int SendRequest(int expectedReplies, bool waitForAnswer, const std::function<int()>& send);
    // The common shape: one reply expected, and only a write (16) waits for its answer.
    int SendCommon(int op, const std::function<int()>& send);
    // A request of several frames, one reply expected per frame: a frame that cannot be
    // sent takes back its own count and those of the frames after it, keeping those of the
    // frames sent (their answers are still due), and fails; a write waits once, after the last.
    int SendFrames(int frames, bool waitForAnswer, const std::function<int(int frame)>& send);
    // Before a write that will wait: false refuses it, nothing is sent.
    bool ReadyForWriteWait();
    // Closes a modeless wait window without a word, before the windows it belongs to go.
    void DropWaitWindows();

private:
    void EndWait(int result);

    CWnd* m_waitOwner = nullptr;
    const CLogonState* m_system = nullptr;
    CCommunicatingDlg* m_waitDlg = nullptr;  // the open wait window, modeless or modal
    std::unique_ptr<CCommunicatingDlg> m_modelessWait;
    int m_pendingReplies = 0;
    unsigned m_repliesTaken = 0;
    bool m_writeRefused = false;
};
