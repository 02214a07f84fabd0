// What crosses between programs: WM_COPYDATA by window title, the single-instance event.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "core/CopyDataRequest.h"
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
    ASSERT_TRUE(peer.waitForStarted(120000));
    ASSERT_TRUE(peer.waitForReadyRead(120000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    ASSERT_TRUE(platform::FindWindowByTitle("VARO OMS"));
    LRESULT r = 0;
    const char text[] = "2004a1";
    ASSERT_TRUE(platform::SendCopyData("VARO OMS", 2001, text, sizeof(text) - 1, &r));
    EXPECT_EQ(r, 1234);
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.readAll().trimmed(), "2001 2004a1");
    EXPECT_FALSE(platform::FindWindowByTitle("VARO OMS")) << "a closed window is still found";
}

TEST(OtherPrograms, AnotherProcessReachesOurWindow) {
    CopyDataSink wnd;
    wnd.CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra/test"));
    QProcess peer;
    peer.start(Peer(), {"send-copydata", "VARO Caldra/test", "7", "192.0.2.1"});
    ASSERT_TRUE(peer.waitForStarted(120000));
    QElapsedTimer t;
    t.start();
    while (wnd.count == 0 && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(peer.waitForFinished(120000));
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
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.readAll().trimmed(), "exists");

    QProcess other;
    other.start(Peer(), {"named-event", "another_event"});
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.readAll().trimmed(), "created");
}

namespace {
// A peer's connection to the socket of a window of ours, written to piece by piece while
// this thread's event loop serves the window.
class RawPeer {
public:
    explicit RawPeer(const char* title) {
        const CString path = platform::WindowSocketPath(title);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), std::size_t(path.GetLength()) + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawPeer() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return m_fd >= 0; }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        Pump(20);
    }
    void EndWriting() { ::shutdown(m_fd, SHUT_WR); }
    // What the window's side wrote until it closed the connection; the limit only guards
    // against a hang.
    std::string AnswerUntilClosed() {
        std::string got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) {
            char chunk[64];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) got.append(chunk, std::size_t(n));
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return got;
            else Pump(5);
        }
        return got + "(still open)";
    }

private:
    static void Pump(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    int m_fd = -1;
};

std::string Request(std::uint32_t dwData, std::uint32_t size, const std::string& data) {
    std::string r;
    for (std::uint32_t v : {dwData, size})
        for (int i = 0; i < 4; ++i) r += char((v >> (8 * i)) & 0xFF);
    return r + data;
}
}  // namespace

TEST(OtherPrograms, OurWindowTakesOneWholeRequestHoweverItArrives) {
    const std::string whole = Request(9, 5, "hello");
    const std::string answer77 = std::string("\x4d\0\0\0", 4);
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        bool endWriting;  // the peer stops writing after its pieces
        int delivered;
        std::string answer;
    } cases[] = {
        {"in one write", {whole}, false, 1, answer77},
        {"a byte at a time", {whole.substr(0, 1), whole.substr(1, 3), whole.substr(4, 4), whole.substr(8, 1), whole.substr(9)},
         false, 1, answer77},
        {"the peer stops before its data are whole", {whole.substr(0, 10)}, true, 0, ""},
        {"the peer stops inside the header", {whole.substr(0, 6)}, true, 0, ""},
        {"a size beyond what any program sends", {Request(9, (16u << 20) + 1, "x")}, false, 0, ""},
        {"an empty request", {Request(3, 0, "")}, false, 1, answer77},
    };
    // A socket file left by a window that ended without withdrawing its title is taken over.
    {
        const CString path = platform::WindowSocketPath("VARO Caldra/pieces");
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), std::size_t(path.GetLength()) + 1);
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::unlink(path.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(stale);
    }
    CopyDataSink wnd;
    wnd.CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra/pieces"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.count = 0;
        wnd.text.clear();
        RawPeer peer("VARO Caldra/pieces");
        ASSERT_TRUE(peer.Connected());
        for (const std::string& piece : c.pieces) peer.Write(piece);
        if (c.endWriting) peer.EndWriting();
        EXPECT_EQ(peer.AnswerUntilClosed(), c.answer);
        EXPECT_EQ(wnd.count, c.delivered);
        if (c.delivered && c.pieces.size() > 1) {
            EXPECT_EQ(wnd.text, "hello");
        }
    }
    platform::WithdrawWindowTitle(&wnd);
    RawPeer gone("VARO Caldra/pieces");
    EXPECT_FALSE(gone.Connected()) << "a withdrawn title still takes connections";
}

namespace {
using Status = platform::CopyDataRequest::Status;

struct Framed {
    Status status = Status::NeedMore;
    DWORD dwData = 0;
    std::string data;
};

Framed FeedPieces(const std::vector<std::string>& pieces) {
    platform::CopyDataRequest request;
    for (const std::string& piece : pieces) request.Feed(piece.data(), piece.size());
    const COPYDATASTRUCT cds = request.Data();
    Framed f;
    f.status = request.GetStatus();
    if (f.status == Status::Whole) {
        f.dwData = DWORD(cds.dwData);
        f.data.assign(static_cast<const char*>(cds.lpData), cds.cbData);
    }
    return f;
}
}  // namespace

TEST(CopyDataRequest, FramesOneRequestFromWhatArrives) {
    const std::string hello = Request(0x04030201, 5, "hello");
    const std::string large = Request(9, platform::kMaxCopyData + 1, "x");
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        Status status;
        std::string data;
    } cases[] = {
        {"in one piece", {hello}, Status::Whole, "hello"},
        {"with the next bytes in the same piece", {hello + "and more"}, Status::Whole, "hello"},
        {"with more pieces after it", {hello, Request(1, 2, "no")}, Status::Whole, "hello"},
        {"an empty request", {Request(0x04030201, 0, "")}, Status::Whole, ""},
        {"nothing before the peer closed", {}, Status::NeedMore, ""},
        {"the peer closed inside the header", {hello.substr(0, 7)}, Status::NeedMore, ""},
        {"the peer closed a byte short", {hello.substr(0, hello.size() - 1)}, Status::NeedMore, ""},
        {"a count past the limit", {large}, Status::TooLarge, ""},
        {"a count past the limit, its header in pieces", {large.substr(0, 5), large.substr(5, 3), "x"},
         Status::TooLarge, ""},
        {"the largest count of all", {Request(9, 0xFFFFFFFFu, "")}, Status::TooLarge, ""},
        {"the limit itself, its data still to come", {Request(9, platform::kMaxCopyData, "xyz")},
         Status::NeedMore, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Framed f = FeedPieces(c.pieces);
        EXPECT_EQ(f.status, c.status);
        if (c.status == Status::Whole) {
            EXPECT_EQ(f.dwData, 0x04030201u);
            EXPECT_EQ(f.data, c.data);
        }
    }
}

TEST(CopyDataRequest, IsWholeAtItsLastByteWhereverThePiecesSplitIt) {
    const std::string whole = Request(0x04030201, 5, "hello");
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE("split after byte " + std::to_string(cut));
        const Framed f = FeedPieces({whole.substr(0, cut), whole.substr(cut)});
        EXPECT_EQ(f.status, Status::Whole);
        EXPECT_EQ(f.dwData, 0x04030201u);
        EXPECT_EQ(f.data, "hello");
    }
    platform::CopyDataRequest request;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const Status status = request.Feed(&whole[i], 1);
        EXPECT_EQ(status, i + 1 < whole.size() ? Status::NeedMore : Status::Whole) << "after byte " << i + 1;
    }
}
