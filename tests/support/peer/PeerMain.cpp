// varo-test-peer: plays "another program" for tests.
//   copydata-window TITLE ANSWER  publish a window TITLE, print each WM_COPYDATA it gets
//                                 as "<dwData> <text>", answer ANSWER; quit after one, or
//                                 after minutes without one
//   named-event NAME              print "created" or "exists" for the named event
//   send-copydata TITLE DWDATA TEXT  send one WM_COPYDATA, print the answer, or "failed"
//                                    and exit with 1 when no window answered
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/SingleInstance.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
// The peer's waits for the test's side only guard against a hang: a busy machine may
// take its time.
constexpr int kHangGuardMs = 120000;

class CopyDataWindow : public CWnd {
public:
    explicit CopyDataWindow(LRESULT answer) : m_answer(answer) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::printf("%lu %.*s\n", static_cast<unsigned long>(cds->dwData), int(cds->cbData),
                    static_cast<const char*>(cds->lpData));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return m_answer;
    }

private:
    LRESULT m_answer;
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "copydata-window") == 0) {
        CopyDataWindow wnd(std::atoi(argv[3]));
        wnd.CreateHandle();
        if (!platform::PublishWindowTitle(&wnd, argv[2])) return 2;
        std::printf("ready\n");
        std::fflush(stdout);
        QTimer::singleShot(kHangGuardMs, &app, &QCoreApplication::quit);
        app.exec();
        platform::WithdrawWindowTitle(&wnd);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "named-event") == 0) {
        std::printf(platform::CreateNamedEvent(argv[2]) ? "created\n" : "exists\n");
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "send-copydata") == 0) {
        LRESULT r = 0;
        if (!platform::SendCopyData(argv[2], DWORD(std::atoi(argv[3])), argv[4], DWORD(std::strlen(argv[4])), &r,
                                    kHangGuardMs)) {
            std::printf("failed\n");
            return 1;
        }
        std::printf("%ld\n", long(r));
        return 0;
    }
    std::fprintf(stderr, "usage: varo-test-peer copydata-window|named-event|send-copydata ...\n");
    return 2;
}
