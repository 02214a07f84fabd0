// The window sockets are reachable by the user alone: their folder is made private, a
// folder another user could reach is refused, and nothing is published into it or sent
// to a socket found there.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Paths.h"
#include "core/PrivateFolder.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {

// A listening socket someone else left under a window's name.
class Impostor {
public:
    // Binds and listens but does not accept, so whoever connects stays in the queue where
    // Reached() can see it. m_listening becomes true only when all three steps worked.
    explicit Impostor(const QString& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                      ::listen(m_fd, 4) == 0;
    }
    ~Impostor() { ::close(m_fd); }
    Impostor(const Impostor&) = delete;
    Impostor& operator=(const Impostor&) = delete;
    bool Listening() const { return m_listening; }
    // A waiting connection makes the listening socket readable, so even a sender that connects
    // without writing a byte is noticed.
    bool Reached(int waitMs) const {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, waitMs) > 0;
    }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// lstat() looks at a link itself and not at its target. A path that cannot be examined gives 0,
// which passes for no kind of file.
mode_t ModeOf(const QString& path) {
    struct stat st{};
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode : 0;
}

// A runtime folder of the test's own, and the process's umask opened wide, so that only
// the code's own care keeps others out.
class WindowFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        // Copied before setenv(), since changing the environment may invalidate the pointer
        // getenv() returned.
        m_previous = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit().constData(), 1);
        m_umask = ::umask(0);
    }
    void TearDown() override {
        ::umask(m_umask);
        // Done here too, because a failed ASSERT leaves a test before its own reset, and the
        // changed owner would then reach the tests that follow.
        platform::SetWindowFolderOwnerForTesting(uid_t(-1));
        setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
    }
    QString Folder() const { return m_runtime.path() + "/varo-windows"; }
    QString Runtime() const { return m_runtime.path(); }

    QTemporaryDir m_runtime;
    std::string m_previous;
    // TearDown() runs even when SetUp() stops at its first check, so there has to be a usable mask
    // to restore before the real one is known.
    mode_t m_umask = 022;
};

TEST_F(WindowFolderTest, AMissingFolderAndEachSocketAreMadeForTheUserAlone) {
    CWnd wnd;
    wnd.CreateHandle();
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra"));
    // The mask also covers the set-id and sticky bits, so the mode has to be exactly 0700. With
    // the umask at 0, a folder made with wider permissions would show them here.
    EXPECT_EQ(ModeOf(Folder()) & 07777, mode_t(0700));
    const mode_t socket = ModeOf(Folder() + "/VARO Caldra");
    EXPECT_TRUE(S_ISSOCK(socket)) << "no socket was made";
    EXPECT_EQ(socket & 077, mode_t(0)) << "the socket is open to others: " << std::oct << (socket & 0777);
    platform::WithdrawWindowTitle(&wnd);

    // A private folder left from an earlier run is used again.
    ASSERT_TRUE(platform::PublishWindowTitle(&wnd, "VARO Caldra"));
    platform::WithdrawWindowTitle(&wnd);
}

// What another user may have left where the folder goes.
struct Planted {
    const char* what;
    // Gets the runtime folder as well, because the link case needs a place for its target outside
    // the window folder.
    std::function<void(const QString& folder, const QString& runtime)> make;
    // Part of the message that is expected both from WindowSocketFolder() and on stderr when
    // publishing fails.
    const char* reason;
    uid_t owner = uid_t(-1);  // the user the folder is judged for; -1: the real one
};

TEST_F(WindowFolderTest, AFolderOthersCanReachIsRefusedOnBothSides) {
    // chmod() after mkdir() gives the exact mode whatever the umask takes away.
    const auto makeDir = [](const QString& path, mode_t mode) {
        ASSERT_EQ(::mkdir(path.toLocal8Bit().constData(), mode), 0);
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0);
    };
    // In the last case the folder stays the test's own and private, and only the user it is judged
    // for changes to geteuid() + 1. Giving a folder to another user would need special rights.
    const Planted cases[] = {
        {"a folder open to everyone", [&](const QString& f, const QString&) { makeDir(f, 0777); },
         "is open to other users (mode 777)"},
        {"a folder the group may enter", [&](const QString& f, const QString&) { makeDir(f, 0710); },
         "is open to other users (mode 710)"},
        {"a link to a private folder",
         [&](const QString& f, const QString& r) {
             // The target is private and the user's own, so the link itself is the only ground for
             // refusing it.
             makeDir(r + "/elsewhere", 0700);
             ASSERT_EQ(::symlink((r + "/elsewhere").toLocal8Bit().constData(), f.toLocal8Bit().constData()), 0);
         },
         "is a link, not a folder"},
        {"a file", [](const QString& f, const QString&) { ASSERT_TRUE(QFile(f).open(QIODevice::WriteOnly)); },
         "is not a folder"},
        {"a folder of another user", [&](const QString& f, const QString&) { makeDir(f, 0700); },
         "belongs to another user", geteuid() + 1},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what the previous case planted, whether folder, link or file, so that each
        // case starts from an empty runtime folder.
        std::filesystem::remove_all(Runtime().toStdString());
        ASSERT_TRUE(QDir().mkpath(Runtime()));
        c.make(Folder(), Runtime());
        platform::SetWindowFolderOwnerForTesting(c.owner);
        // QDir::System is needed for the listing to include sockets; without it a socket made in
        // the folder would go unnoticed in the comparison below.
        const QStringList before = QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        CString problem;
        EXPECT_TRUE(platform::WindowSocketFolder(&problem).IsEmpty());
        EXPECT_NE(problem.Find(c.reason), -1) << problem.c_str();

        // Nothing is published there, and the program says why.
        CWnd wnd;
        wnd.CreateHandle();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::PublishWindowTitle(&wnd, "VARO Caldra"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("No window \"VARO Caldra\" is published"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before)
            << "a socket was made in the folder";

        // A window someone else put there is never found nor sent to.
        if (QFileInfo(Folder()).isDir() && !QFileInfo(Folder()).isSymLink()) {
            // Stands under the bare title, the same file name under which the first test found a
            // published window's socket.
            Impostor impostor(Folder() + "/VARO OMS");
            ASSERT_TRUE(impostor.Listening());
            EXPECT_FALSE(platform::FindWindowByTitle("VARO OMS"));
            EXPECT_FALSE(platform::SendCopyData("VARO OMS", 2001, "reply", 5, nullptr, 500));
            // A connection would already be waiting in the queue; the 100 ms leave some room
            // before its absence is accepted.
            EXPECT_FALSE(impostor.Reached(100)) << "the reply copy went to the impostor";
        }
        platform::SetWindowFolderOwnerForTesting(uid_t(-1));
    }
}

TEST_F(WindowFolderTest, TheTestPeerPublishesNothingInAnOpenFolderAndSaysWhy) {
    ASSERT_EQ(::mkdir(Folder().toLocal8Bit().constData(), 0777), 0);
    QProcess peer;
    // The peer inherits the environment from SetUp(), so it looks for its window folder in the
    // same runtime folder as this test.
    peer.start(platform::ProgramDir().toQString() + "/varo-test-peer", {"copydata-window", "VARO OMS", "1"});
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.exitCode(), 2);
    EXPECT_TRUE(peer.readAllStandardOutput().isEmpty()) << "the peer said it was ready";
    EXPECT_TRUE(peer.readAllStandardError().contains("is open to other users")) << "the peer did not say why";
    EXPECT_TRUE(QDir(Folder()).isEmpty());
}

TEST(PrivateFolder, IsMadeWhenMissingAndJudgedWhenFound) {
    QTemporaryDir root;
    // The parents a and b are missing as well, so the call has to make the whole path.
    const CString fresh(root.path() + "/a/b/fresh");
    EXPECT_EQ(platform::MakePrivateFolder(fresh, geteuid()), CString());
    EXPECT_EQ(ModeOf(fresh.toQString()) & 07777, mode_t(0700));
    // The folder just made is private, but judged for a different user it has to be refused.
    EXPECT_NE(platform::MakePrivateFolder(fresh, geteuid() + 1).Find("belongs to another user"), -1);
    EXPECT_NE(platform::MakePrivateFolder("", geteuid()), CString());
}

}  // namespace
