/*
 * Sets up a line with two ends, starts a program on the far one and collects its exit status
 * within a limit. OpenLine fills a Line, Child::Start copies its far descriptor onto the child's
 * stdin and stdout, and Child::Wait reaps the child or kills it. After Start the caller still
 * holds the far descriptor; until CloseTheirs drops it, the child's exit alone does not end the
 * line on our side.
 */
#include "transfer/LinkPair.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "core/Sync.h"

extern char** environ;

namespace zmtest {

Line::~Line() {
    if (ours >= 0) ::close(ours);
    CloseTheirs();
}

void Line::CloseTheirs() {
    if (theirs >= 0) ::close(theirs);
    // Marks the end as closed, so that the destructor does not close a number the system may have
    // given to another file since.
    theirs = -1;
}

// Writes to line only on success. The line should be a fresh one, because descriptors it already
// holds are overwritten, not closed.
bool OpenLine(LineKind kind, Line& line) {
    if (kind == LineKind::SocketPair) {
        int fds[2];
        // Close-on-exec leaves a started child only its copies on 0 and 1; with our end inherited
        // too, it would not see the line close.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
        line.ours = fds[0];
        line.theirs = fds[1];
        return true;
    }
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    // The slave side can be opened only after both of these calls.
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return false;
    }
    const char* name = ::ptsname(master);
    int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        ::close(master);
        return false;
    }
    // Raw before the child starts: no echo, no line editing, no flow control, 8 bits.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    line.ours = master;
    line.theirs = slave;
    return true;
}

ScratchDir::ScratchDir() {
    // A TMPDIR that names no folder is said, not thrown: the benchmark has no test
    // program's start to refuse it first.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        m_error = named && *named ? "TMPDIR " + std::string(named) + " is no folder (" + ec.message() + ")"
                                  : "no temporary folder (" + ec.message() + ")";
        return;
    }
    std::string tmpl = (temp / "zmodem-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so tmpl holds the real path
    // afterwards.
    if (::mkdtemp(tmpl.data()))
        m_path = tmpl;
    else
        m_error = temp.string() + ": " + std::strerror(errno);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

Child::~Child() {
    // A limit of 0 collects a child that has already ended and kills one that still runs, so
    // neither a process nor a zombie is left.
    if (m_pid > 0) Wait(0);
}

// The file actions run in the child in the order added: the log is opened before the change of
// folder, so a relative log path counts from the parent's folder. argv needs at least the
// program's name, which is looked up in PATH when it has no slash.
bool Child::Start(const std::vector<std::string>& argv, int stdio, const std::filesystem::path& dir,
                  const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdio, 0);
    posix_spawn_file_actions_adddup2(&actions, stdio, 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    m_pid = pid;
    return true;
}

// The child's end is awaited on the programs' clock, through a descriptor that becomes
// readable when it ends: a paused clock sees this thread wait and the ended child as work
// in hand, and the limit passes on that clock.
int Child::Wait(int timeoutMs) {
    if (m_pid <= 0) return -1;
    platform::Clock& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + timeoutMs;
    // The pid still belongs to this child here, since it has not been reaped yet.
    const int ended = int(::syscall(SYS_pidfd_open, m_pid, 0));
    int status = 0;
    for (;;) {
        // Looked at before the limit, so even a wait of 0 ms returns the status of a child that
        // has ended.
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) break;
        if (r < 0 && errno != EINTR) {
            m_pid = -1;
            if (ended >= 0) ::close(ended);
            return -1;
        }
        const std::int64_t left = until - clock.NowMs();
        if (left <= 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
            if (ended >= 0) ::close(ended);
            return -1;
        }
        // Without such a descriptor (a kernel before 5.3) the clock is looked at every 10 ms.
        pollfd p{ended, POLLIN, 0};
        // With 5000 ms left this waits up to 5000 ms on the descriptor, or 10 ms without one; the
        // cap also keeps the 64-bit rest within an int.
        clock.Poll(ended >= 0 ? &p : nullptr, ended >= 0 ? 1 : 0,
                   int(std::min<std::int64_t>(left, ended >= 0 ? 0x7FFFFFFF : 10)));
    }
    m_pid = -1;
    if (ended >= 0) ::close(ended);
    // A child ended by a signal gives -1 too, the same as one that ran out of time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> RandomBytes(std::size_t size, unsigned seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // machine and a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    return bytes;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, just like an empty file.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zmtest
