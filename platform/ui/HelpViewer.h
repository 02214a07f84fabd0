#pragma once
// Help by keyword. A help file of ours is plain UTF-8 text in which every topic starts
// with a line "# <keyword>"; the lines up to the next such line are its text. WinHelp
// with HELP_KEY opens the viewer on the topic of the keyword (exact, ignoring case;
// else the first topic whose keyword contains it; else the list of topics).
#include <vector>

#include "UiWnd.h"

namespace platform {

struct HelpTopic {
    CString keyword;
    CString text;
};

// The topics of a help file; empty when it cannot be read.
std::vector<HelpTopic> ReadHelpFile(const char* path);
// The index of the topic for the keyword, -1 when none matches.
int FindHelpTopic(const std::vector<HelpTopic>& topics, const char* keyword);

struct HelpRequest {
    CString file;
    UINT command = 0;
    CString keyword;
};
// The last request made through WinHelp, for tests.
HelpRequest LastHelpRequest();

}  // namespace platform

// The help window: one at a time, reused by every request.
class CHelpViewer : public CUiWnd {
public:
    // The open viewer, or null.
    static CHelpViewer* Current();
    // Shows the file's topic for the keyword (null or empty: the list of topics).
    static CHelpViewer* Show(CWnd* owner, const char* file, const char* keyword);
    static void CloseCurrent();

    CString CurrentKeyword() const { return m_keyword; }
    bool TopicFound() const { return m_found; }
    CString TopicText() const;

private:
    void Open(CWnd* owner, const char* file, const char* keyword);
    void ShowTopic(int index);
    std::vector<platform::HelpTopic> m_topics;
    CString m_keyword;
    bool m_found = false;
    int m_shown = -1;
};

// Our stand-in for the platform's help call; the file is a program path (".\help\x.hlp").
BOOL WinHelp(HWND hWnd, const char* helpFile, UINT command, UINT_PTR data);
