// varo-oms-stub FILE: shows no window, but answers as the top-level window titled
// "VARO OMS"; appends "dwData text" to FILE for each WM_COPYDATA, one line each.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/FileToWrite.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
class MonitorWnd : public CWnd {
public:
    explicit MonitorWnd(const char* path) : m_path(path) {}
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        if (message != WM_COPYDATA) return 0;
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
        // The text arrives NUL-terminated; show where the NUL was.
        bool terminated = !text.empty() && text.back() == '\0';
        if (terminated) text.pop_back();
        if (FILE* f = platform::OpenFileToWrite(m_path.c_str(), platform::WriteMode::Append, 0666).TakeStream("a")) {
            std::fprintf(f, "%lu %s%s\n", static_cast<unsigned long>(cds->dwData), text.c_str(),
                         terminated ? "" : " (no NUL)");
            std::fclose(f);
        }
        return 1;
    }

private:
    std::string m_path;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: varo-oms-stub FILE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    MonitorWnd wnd(argv[1]);
    wnd.CreateHandle();
    if (!platform::PublishWindowTitle(&wnd, "VARO OMS")) return 1;
    // Ends when its parent closes standard input.
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) app.quit();
    });
    return app.exec();
}
