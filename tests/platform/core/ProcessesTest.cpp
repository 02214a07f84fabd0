// What crosses between programs: WM_COPYDATA by window title, the single-instance event.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "PausedClock.h"
#include "SocketWindow.h"
#include "core/CopyDataRequest.h"
#include "core/Paths.h"
#include "core/SingleInstance.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
// The helper program lies in ProgramDir(), and its first argument picks the part it plays:
// copydata-window, send-copydata or named-event.
QString Peer() { return platform::ProgramDir().toQString() + "/varo-test-peer"; }

// Keeps the number and data of the last WM_COPYDATA and counts how many came. A later message
// overwrites the earlier one, so a test checks count as well as text.
class CopyDataSink : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        dwData = DWORD(cds->dwData);
        // The length comes from cbData, since the data need not end in a zero. QByteArray makes
        // its own copy here, so text stays valid after the sender's buffer is gone.
        text = QByteArray(static_cast<const char*>(cds->lpData), int(cds->cbData));
        ++count;
        // The answer has to travel back to the sender: the peer program prints 77, and on a raw
        // socket it arrives as the bytes 4d 00 00 00.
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
    // The peer has to say it is ready before its title is looked up. Without this wait the lookup
    // below could run before the window exists.
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    ASSERT_TRUE(platform::FindWindowByTitle("VARO OMS"));
    LRESULT r = 0;
    // The size passed is sizeof(text) - 1, which is 6, so the terminating zero is not sent and the
    // peer prints exactly these six characters.
    const char text[] = "2004a1";
    // The limit only guards against a hang: a busy machine may take its time to answer.
    ASSERT_TRUE(platform::SendCopyData("VARO OMS", 2001, text, sizeof(text) - 1, &r, 120000));
    EXPECT_EQ(r, 1234);
    ASSERT_TRUE(peer.waitForFinished(120000));
    // The "ready" line was already read above, so what is left is the one line about the copy: its
    // number, then its data.
    EXPECT_EQ(peer.readAll().trimmed(), "2001 2004a1");
    EXPECT_FALSE(platform::FindWindowByTitle("VARO OMS")) << "a closed window is still found";
}

TEST(OtherPrograms, AnotherProcessReachesOurWindow) {
    CopyDataSink wnd;
    wnd.CreateHandle();
    // The title holds a slash, which no file name can contain, so this also covers a title that
    // cannot name a socket file as it stands.
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra/test"));
    QProcess peer;
    peer.start(Peer(), {"send-copydata", "VARO Caldra/test", "7", "192.0.2.1"});
    ASSERT_TRUE(peer.waitForStarted(120000));
    // The window is served by this thread's event loop, and waitForFinished() does not run that
    // loop. Events are therefore processed until the copy has arrived, and only then is the peer's
    // end awaited.
    QElapsedTimer t;
    t.start();
    while (wnd.count == 0 && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(wnd.count, 1);
    EXPECT_EQ(wnd.dwData, 7u);
    EXPECT_EQ(wnd.text, "192.0.2.1");
    EXPECT_EQ(peer.readAll().trimmed(), "77");
    // The title was published with a pointer to this local window, so it is withdrawn while the
    // window still exists.
    platform::WithdrawWindowTitle(&wnd);
}

TEST(OtherPrograms, NoWindowNoWaiting) {
    EXPECT_FALSE(platform::FindWindowByTitle("nobody has this title"));
    // The result pointer is null because no answer is expected. The call has to fail on the
    // missing title itself.
    EXPECT_FALSE(platform::SendCopyData("nobody has this title", 1, "x", 1, nullptr, 500));
}

TEST(OtherPrograms, SecondInstanceIsRefused) {
    // This process creates the event first and still holds it when the peer asks for the same
    // name, so the peer has to find it existing.
    ASSERT_TRUE(platform::CreateNamedEvent("varo_test_event"));
    QProcess peer;
    peer.start(Peer(), {"named-event", "varo_test_event"});
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.readAll().trimmed(), "exists");

    // The counterpart: a name nobody holds can be created, so the "exists" above depends on the
    // name and is not what the peer says each time.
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
    // Connects at once. When the connect fails, m_fd goes back to -1, which Connected() reports
    // and which keeps the destructor from closing the descriptor a second time.
    explicit RawPeer(const char* title) {
        const CString path = platform::WindowSocketPath(title);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), std::size_t(path.GetLength()) + 1);
        // The window answers on this same thread, so a recv() that blocked would stop the event
        // loop that has to produce the answer. Non-blocking calls let AnswerUntilClosed() run the
        // loop between tries.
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
        // MSG_NOSIGNAL turns a write to a connection the window has closed into a failed check.
        // Without it SIGPIPE would end the whole test program.
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        // Gives the window time to read this piece by itself. Pieces written back to back could
        // merge in the stream, and the split would no longer be tested.
        Pump(20);
    }
    // Closes only the sending direction: the window sees the end of the data, while anything it
    // still answers can be received.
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
            // Zero bytes mean the window closed the connection, and a real error ends the wait as
            // well. When there is just nothing to read yet, the event loop runs for 5 ms and the
            // read is tried again.
            if (n > 0) got.append(chunk, std::size_t(n));
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return got;
            else Pump(5);
        }
        // The added words keep a connection that was never closed from matching an expected
        // answer, above all the empty one.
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

// Builds the bytes of a request: two 32-bit numbers, low byte first, then the data. Request(9, 5,
// "hello") gives 09 00 00 00 05 00 00 00 and the five letters, 13 bytes in all. The size is a
// separate argument so that a test can announce more data than it sends.
std::string Request(std::uint32_t dwData, std::uint32_t size, const std::string& data) {
    std::string r;
    for (std::uint32_t v : {dwData, size})
        for (int i = 0; i < 4; ++i) r += char((v >> (8 * i)) & 0xFF);
    return r + data;
}
}  // namespace

namespace {
// The window of another program that has stopped: its socket listens, and a connection
// is taken from its queue only when the test does so.
class StoppedWindow {
public:
    // Each failing step leaves m_fd at -1, so a test has to check Listening() before it goes on.
    // The length check keeps room in sun_path for the terminating zero.
    StoppedWindow(const char* title, int backlog) : m_path(platform::WindowSocketPath(title)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (m_path.IsEmpty() || std::size_t(m_path.GetLength()) >= sizeof addr.sun_path) return;
        // A file already at this path is unlinked before bind(), which fails when the path exists.
        std::memcpy(addr.sun_path, m_path.c_str(), std::size_t(m_path.GetLength()) + 1);
        ::unlink(m_path.c_str());
        // The listening socket is non-blocking so that Take() returns -1 on an empty queue instead
        // of waiting for a connection.
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                          ::listen(m_fd, backlog) != 0))
            Close();
    }
    ~StoppedWindow() {
        Close();
        // The connections made by FillQueue() stay open until here, because they are what keeps
        // the queue full.
        for (int fd : m_filled) ::close(fd);
    }
    StoppedWindow(const StoppedWindow&) = delete;
    StoppedWindow& operator=(const StoppedWindow&) = delete;

    bool Listening() const { return m_fd >= 0; }
    // The oldest connection in its queue; -1 when none waits there.
    int Take() { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }
    // The next connection, awaited; the limit only guards against a hang.
    int TakeAwaited() {
        // A listening socket polls as readable once a connection waits in its queue, so Take() is
        // called only when there is something to take.
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 120000) == 1 ? Take() : -1;
    }
    // Connects until its queue takes no more; false when it never filled.
    bool FillQueue() {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, m_path.c_str(), std::size_t(m_path.GetLength()) + 1);
        // The bound ends the loop on a system whose queue does not fill; the function then returns
        // false and the test stops at its check.
        while (m_filled.size() < 1000) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                // A non-blocking connect to a Unix socket fails with EAGAIN when the queue is
                // full. Another error does not count as full. errno is kept before close(), which
                // may change it.
                const bool full = errno == EAGAIN;
                ::close(fd);
                return full;
            }
            m_filled.push_back(fd);
        }
        return false;
    }
    // The program ended: the socket closes, its file goes.
    void Close() {
        // Tests call this before the destructor does, so a second call has to do nothing. In
        // particular it must not unlink a file that may since have been made by another window.
        if (m_fd < 0) return;
        ::close(m_fd);
        ::unlink(m_path.c_str());
        m_fd = -1;
    }

private:
    CString m_path;
    int m_fd = -1;
    std::vector<int> m_filled;
};

// One request off a connection, as the window's side reads it; the limit only guards
// against a hang.
std::string ReadRequest(int fd) {
    std::string got;
    char chunk[256];
    // The data size stands in bytes 4 to 7, low byte first, so it is put together from byte 7
    // down: 05 00 00 00 gives 5, and the request is whole at 13 bytes. The cast to an unsigned
    // byte keeps values above 0x7F from being sign-extended.
    const auto whole = [&] {
        if (got.size() < 8) return false;
        std::size_t size = 0;
        for (int i = 7; i >= 4; --i) size = size << 8 | std::uint8_t(got[std::size_t(i)]);
        return got.size() >= 8 + size;
    };
    while (!whole()) {
        pollfd p{fd, POLLIN, 0};
        // The added words make a request that broke off differ from the expected one and show in
        // the failure message how it ended.
        if (::poll(&p, 1, 120000) != 1) return got + "(nothing more came)";
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0) return got + "(closed)";
        got.append(chunk, std::size_t(n));
    }
    return got;
}

// Sends the four bytes a window answers with, low byte first, so 77 goes out as 4d 00 00 00.
void Answer(int fd, std::uint32_t value) {
    char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = char((value >> (8 * i)) & 0xFF);
    ASSERT_EQ(::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL), 4);
}

// Both the limit handed to SendCopyData() and the exact wait the tests expect of an unanswered
// copy.
constexpr int kCopyLimitMs = 250;

// Sends with the title and number that the tests below share, so what arrives can be compared with
// Request(2001, size, text).
bool SendCopy(const std::string& text, LRESULT* result = nullptr) {
    return platform::SendCopyData("VARO OMS", 2001, text.data(), DWORD(text.size()), result, kCopyLimitMs);
}
}  // namespace

TEST(OtherPrograms, AWindowThatLeavesACopyUnansweredCostsTheLimitOnceUntilItAnswersAgain) {
    PausedClock clock;
    // A queue of 8 has room for all the copies sent here, so later copies cannot fail because the
    // queue is full.
    StoppedWindow window("VARO OMS", 8);
    ASSERT_TRUE(window.Listening());

    std::int64_t before = clock.NowMs();
    EXPECT_FALSE(SendCopy("copy 1"));
    EXPECT_EQ(clock.NowMs() - before, kCopyLimitMs) << "the unanswered copy did not wait its limit";
    before = clock.NowMs();
    for (const char* text : {"copy 2", "copy 3", "copy 4"}) EXPECT_FALSE(SendCopy(text)) << text;
    EXPECT_EQ(clock.NowMs() - before, 0) << "copies to a window that left one unanswered waited again";

    // Only the first copy reached the window; the others were dropped at once.
    const int first = window.Take();
    ASSERT_GE(first, 0) << "the first copy never reached the window";
    const int more = window.Take();
    EXPECT_LT(more, 0) << "later copies were sent to a window that had not answered";
    if (more >= 0) ::close(more);
    // The sender gave up waiting for the answer, yet its request had been written in full: number
    // 2001, size 6 and the six characters.
    EXPECT_EQ(ReadRequest(first), Request(2001, 6, "copy 1"));
    // The request has now been accepted and read but not answered, and that alone must not make
    // the window count as answering again.
    EXPECT_FALSE(SendCopy("copy 5")) << "a copy went through while the first was still unanswered";
    EXPECT_EQ(clock.NowMs() - before, 0);

    // It answers the copy it held: it is found answering, and the next copy is sent again.
    Answer(first, 1);
    ::close(first);
    std::string served;
    // SendCopy() blocks this thread until the answer comes, so the window's side has to run on
    // another one. If no connection arrives, served stays empty and the check on it fails.
    std::thread windowSide([&] {
        const int c = window.TakeAwaited();
        if (c < 0) return;
        served = ReadRequest(c);
        Answer(c, 77);
        ::close(c);
    });
    LRESULT r = 0;
    EXPECT_TRUE(SendCopy("copy 6", &r)) << "the window answered again, and the copy was still dropped";
    // The thread writes served, so it is joined before served is read.
    windowSide.join();
    EXPECT_EQ(r, 77);
    EXPECT_EQ(served, Request(2001, 6, "copy 6"));

    // A window that is gone costs nothing, as before.
    window.Close();
    before = clock.NowMs();
    EXPECT_FALSE(SendCopy("copy 7"));
    EXPECT_EQ(clock.NowMs() - before, 0);
}

TEST(OtherPrograms, AWindowThatTakesTheTitleOfAHungOneIsSentTo) {
    PausedClock clock;
    StoppedWindow hung("VARO OMS", 8);
    ASSERT_TRUE(hung.Listening());
    EXPECT_FALSE(SendCopy("copy 1"));
    // This one is dropped because of the first, which shows that the title counts as hung before
    // another window takes it.
    EXPECT_FALSE(SendCopy("copy 2")) << "a copy went through while the first was still unanswered";

    // Another program publishes the title while the hung one still lives.
    SocketWindow again("VARO OMS");
    ASSERT_TRUE(again.Listening());
    again.Run();
    EXPECT_TRUE(SendCopy("copy 3")) << "the hung window's copy held up the window that took its title";
    ASSERT_TRUE(again.AwaitCopies(1));
    EXPECT_EQ(again.Copies(), std::vector<std::string>{"copy 3"});
    // Queued connections belong to the socket and not to its file name, so the hung window still
    // holds the first copy after its title has gone to another.
    const int first = hung.Take();
    ASSERT_GE(first, 0) << "the first copy never reached the hung window";
    EXPECT_EQ(ReadRequest(first), Request(2001, 6, "copy 1"));
    ::close(first);
}

// A window that ends after another program took its title leaves that program's window
// reachable: it removes its socket file only while the file is its own.
TEST(OtherPrograms, AWindowThatEndsAfterAnotherTookItsTitleLeavesTheOtherReachable) {
    PausedClock clock;
    // Held by pointer so that the window can be destroyed in the middle of the test, before the
    // copy is sent.
    auto first = std::make_unique<CopyDataSink>();
    first->CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(first.get(), "VARO OMS"));
    SocketWindow again("VARO OMS");
    ASSERT_TRUE(again.Listening());
    again.Run();
    // The order is the point here: the title is withdrawn after the other window has taken it,
    // when the socket file is no longer this window's own.
    platform::WithdrawWindowTitle(first.get());
    first.reset();
    EXPECT_TRUE(SendCopy("copy 1")) << "the window that took the title was made unreachable";
    ASSERT_TRUE(again.AwaitCopies(1));
    EXPECT_EQ(again.Copies(), std::vector<std::string>{"copy 1"});
}

TEST(OtherPrograms, AWindowWhoseQueueIsFullIsFoundAndACopyToItCostsNoWait) {
    PausedClock clock;
    StoppedWindow window("VARO OMS", 1);
    ASSERT_TRUE(window.Listening());
    ASSERT_TRUE(window.FillQueue());
    // The starting values are the opposite of what is expected, so an outcome that was not filled
    // in fails the checks.
    struct Outcome {
        bool found = false;
        bool sent = true;
        std::int64_t waitedMs = -1;
    };
    // Another thread asks, so that a connect that waits for the window to accept again
    // fails the test instead of hanging it.
    auto asked = std::async(std::launch::async, [&] {
        Outcome o;
        const std::int64_t before = clock.NowMs();
        o.found = platform::FindWindowByTitle("VARO OMS");
        o.sent = SendCopy("copy");
        o.waitedMs = clock.NowMs() - before;
        return o;
    });
    // The future made by std::async waits for its thread when it is destroyed. FAIL() returns from
    // the test, so the window has to be closed first, or the stuck thread would hang the test
    // after all.
    if (asked.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        window.Close();  // lets the stuck connect go
        FAIL() << "asking a window whose queue is full waited until it accepts again";
    }
    const Outcome o = asked.get();
    EXPECT_TRUE(o.found) << "a window that only stopped accepting was taken for gone";
    EXPECT_FALSE(o.sent);
    EXPECT_EQ(o.waitedMs, 0);
}

TEST(OtherPrograms, OurWindowTakesOneWholeRequestHoweverItArrives) {
    const std::string whole = Request(9, 5, "hello");
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first byte, 0x4d, which is 77.
    const std::string answer77 = std::string("\x4d\0\0\0", 4);
    const struct {
        const char* name;
        // The second case cuts the 13 bytes into 1, 3, 4, 1 and 4, so the cuts fall inside the
        // first number, between the two numbers, after the header and inside the data.
        std::vector<std::string> pieces;
        // False for the oversized request too: the window has to close that connection by itself
        // from the announced size, without waiting for more data or for the peer to stop.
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
        // Closing a bound socket does not remove its file, so a path is left behind on which
        // nobody listens.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::unlink(path.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(stale);
    }
    CopyDataSink wnd;
    wnd.CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra/pieces"));
    // One published window serves all the cases in turn, so a request that broke off must not
    // disturb the connection after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.count = 0;
        wnd.text.clear();
        RawPeer peer("VARO Caldra/pieces");
        ASSERT_TRUE(peer.Connected());
        for (const std::string& piece : c.pieces) peer.Write(piece);
        if (c.endWriting) peer.EndWriting();
        // This comes before the count is checked, because waiting for the answer runs the event
        // loop that delivers the request to the window.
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

// Feeds all the pieces, going on even after the request is whole or refused, so that the cases can
// show that later bytes change nothing.
Framed FeedPieces(const std::vector<std::string>& pieces) {
    platform::CopyDataRequest request;
    for (const std::string& piece : pieces) request.Feed(piece.data(), piece.size());
    const COPYDATASTRUCT cds = request.Data();
    Framed f;
    f.status = request.GetStatus();
    // The number and data are read only from a whole request; otherwise they keep their defaults.
    // The data is copied because the request object ends with this function.
    if (f.status == Status::Whole) {
        f.dwData = DWORD(cds.dwData);
        f.data.assign(static_cast<const char*>(cds.lpData), cds.cbData);
    }
    return f;
}
}  // namespace

TEST(CopyDataRequest, FramesOneRequestFromWhatArrives) {
    // The four bytes of the number all differ, so a wrong byte order would show.
    const std::string hello = Request(0x04030201, 5, "hello");
    // Announces one byte more than the limit but carries a single byte, so the refusal has to come
    // from the announced count.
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
    // The cut runs from 1 to 12 of the 13 bytes, so neither piece is empty and each inner boundary
    // is tried once.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE("split after byte " + std::to_string(cut));
        const Framed f = FeedPieces({whole.substr(0, cut), whole.substr(cut)});
        EXPECT_EQ(f.status, Status::Whole);
        EXPECT_EQ(f.dwData, 0x04030201u);
        EXPECT_EQ(f.data, "hello");
    }
    platform::CopyDataRequest request;
    // Feed() reports the state after each byte: NeedMore for the first twelve, Whole at the
    // thirteenth and not earlier.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const Status status = request.Feed(&whole[i], 1);
        EXPECT_EQ(status, i + 1 < whole.size() ? Status::NeedMore : Status::Whole) << "after byte " << i + 1;
    }
}
