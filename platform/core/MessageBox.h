#pragma once
// Message boxes: real dialogs for a person; in tests, answered by a script that
// also records what each box said.
#include <functional>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CWnd;

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(CWnd* parent, const char* text, const char* caption, UINT type = MB_OK);

namespace platform {
struct MessageBoxRecord {
    CString text;
    CString caption;
    UINT type = 0;
};

// While alive, every message box is recorded and answered by the script instead of shown.
// One made while another is alive sets that one's script aside until it ends.
// The default answer is the box's first button (IDOK, IDYES, IDRETRY).
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Answers to give, in order; when they run out the default answer is given.
    void QueueAnswer(int answer);
    void SetAnswerer(std::function<int(const MessageBoxRecord&)> answerer);
    std::vector<MessageBoxRecord> Records() const;
    CString LastText() const;
    int Count() const;
    void Clear();
};

// While alive, plain information boxes (MB_OK) shown on the thread that made it are held
// instead of shown, so that the caller can report one failure in one box of its own.
class HeldMessageBoxes {
public:
    HeldMessageBoxes();
    ~HeldMessageBoxes();
    HeldMessageBoxes(const HeldMessageBoxes&) = delete;
    HeldMessageBoxes& operator=(const HeldMessageBoxes&) = delete;

    // The held texts, one after the other on lines of their own; empty when none was held.
    CString Text() const;
    // Shows what was held as it would have been shown, and holds nothing more.
    void Release();

    // The message layer's question: true when a box of that type is held by this thread.
    static bool HoldIfHolding(const char* text, UINT type);

private:
    HeldMessageBoxes* m_outer;
    std::vector<CString> m_texts;
};

// The caption used when none is given (the application's name).
void SetDefaultMessageBoxCaption(const char* caption);
}  // namespace platform
