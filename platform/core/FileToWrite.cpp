#include "FileToWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {
FileToWrite Refusal(CString problem) {
    FileToWrite file;
    file.outcome = FileOpening::Refused;
    file.problem = std::move(problem);
    return file;
}

// Why what stands at the path is not written into, or empty when it may be: only a
// regular file of this user's with no other name is. Another user's file keeps its owner
// (root writing it leaves it readable by that user); one with a second name, a hard link,
// would change at a path the program never named.
CString Unsuitable(const char* path, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return CString::Formatted("%s is a link, not a regular file", path);
    if (!S_ISREG(st.st_mode)) return CString::Formatted("%s is not a regular file", path);
    if (st.st_uid != ::geteuid())
        return CString::Formatted("%s belongs to another user (uid %u)", path, unsigned(st.st_uid));
    if (st.st_nlink > 1)
        return CString::Formatted("%s has %u names (hard links), not one", path, unsigned(st.st_nlink));
    return {};
}

FileToWrite Failed(const char* path, const char* what, int error) {
    FileToWrite file;
    file.problem = CString::Formatted("%s cannot be %s: %s", path, what, std::strerror(error));
    return file;
}
}  // namespace

std::FILE* FileToWrite::TakeStream(const char* how) {
    if (outcome != FileOpening::Opened || fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, how);
    if (!stream) ::close(fd);
    fd = -1;
    return stream;
}

FileToWrite OpenFileToWrite(const char* path, WriteMode how, mode_t mode, bool setMode) {
    if (!path || !*path) return Failed("", "opened", ENOENT);
    struct stat st{};
    // What is there already is judged before it is opened: a device is never opened.
    if (::lstat(path, &st) == 0)
        if (CString problem = Unsuitable(path, st); !problem.IsEmpty()) return Refusal(problem);

    // Emptied only once it is known to be a regular file. A link or a fifo put there in
    // between is still not followed, nor waited on.
    int flags = O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    flags |= how == WriteMode::Update ? O_RDWR : O_WRONLY;
    if (how == WriteMode::Append) flags |= O_APPEND;
    const int fd = ::open(path, flags, mode);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && ::lstat(path, &st) == 0)
            if (CString problem = Unsuitable(path, st); !problem.IsEmpty()) return Refusal(problem);
        return Failed(path, "opened", error);
    }
    auto fail = [&](FileToWrite result) {
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &st) != 0) return fail(Failed(path, "read", errno));
    // Judged again on what was opened: something else may have been put there in between.
    if (CString problem = Unsuitable(path, st); !problem.IsEmpty()) return fail(Refusal(problem));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The mode first: a file that cannot be given it is left as it was.
    if (setMode && (::fchmod(fd, mode) != 0 || ::fstat(fd, &st) != 0 || (st.st_mode & 07777) != mode))
        return fail(Refusal(CString::Formatted("%s cannot be given mode %03o (it has %03o)", path, unsigned(mode),
                                               unsigned(st.st_mode & 07777))));
    if (how == WriteMode::Empty && ::ftruncate(fd, 0) != 0) return fail(Failed(path, "emptied", errno));
    FileToWrite file;
    file.outcome = FileOpening::Opened;
    file.fd = fd;
    return file;
}

}  // namespace platform
