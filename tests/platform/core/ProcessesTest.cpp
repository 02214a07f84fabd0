// What crosses between programs: WM_COPYDATA by window title, the single-instance event.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include "core/Paths.h"
#include "core/SingleInstance.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
QString Peer() { return platform::ProgramDir().toQString() + "/varo-test-peer"; }

class CopyDataSink : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        dwData = DWORD(cds->dwData);
        text = QByteArray(static_cast<const char*>(cds->lpData), int(cds->cbData));
        ++count;
        return 77;
    }
    DWORD dwData = 0;
    QByteArray text;
    int count = 0;
};
}  // namespace

TEST(OtherPrograms, CopyDataReachesAWindowOfAnotherProcess) {
    QProcess peer;
    peer.start(Peer(), {"copydata-window", "VARO OMS", "1234"});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    ASSERT_TRUE(platform::FindWindowByTitle("VARO OMS"));
    LRESULT r = 0;
    const char text[] = "2004a1";
    ASSERT_TRUE(platform::SendCopyData("VARO OMS", 2001, text, sizeof(text) - 1, &r));
    EXPECT_EQ(r, 1234);
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.readAll().trimmed(), "2001 2004a1");
    EXPECT_FALSE(platform::FindWindowByTitle("VARO OMS")) << "a closed window is still found";
}

TEST(OtherPrograms, AnotherProcessReachesOurWindow) {
    CopyDataSink wnd;
    wnd.CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra/test"));
    QProcess peer;
    peer.start(Peer(), {"send-copydata", "VARO Caldra/test", "7", "192.0.2.1"});
    ASSERT_TRUE(peer.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    while (wnd.count == 0 && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(wnd.count, 1);
    EXPECT_EQ(wnd.dwData, 7u);
    EXPECT_EQ(wnd.text, "192.0.2.1");
    EXPECT_EQ(peer.readAll().trimmed(), "77");
    platform::WithdrawWindowTitle(&wnd);
}

TEST(OtherPrograms, NoWindowNoWaiting) {
    EXPECT_FALSE(platform::FindWindowByTitle("nobody has this title"));
    EXPECT_FALSE(platform::SendCopyData("nobody has this title", 1, "x", 1, nullptr, 500));
}

TEST(OtherPrograms, SecondInstanceIsRefused) {
    ASSERT_TRUE(platform::CreateNamedEvent("varo_test_event"));
    QProcess peer;
    peer.start(Peer(), {"named-event", "varo_test_event"});
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.readAll().trimmed(), "exists");

    QProcess other;
    other.start(Peer(), {"named-event", "another_event"});
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(other.readAll().trimmed(), "created");
}
