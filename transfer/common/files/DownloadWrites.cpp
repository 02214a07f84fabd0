#include "DownloadWrites.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace DownloadWrites {
namespace {

std::atomic<long long> g_room{-1};
std::atomic<int> g_error{ENOSPC};

// True when count more bytes fit on the disk the tests set; the real disk tells for itself.
bool Fits(std::size_t count) {
    long long room = g_room.load();
    while (room >= 0) {
        if (static_cast<long long>(count) > room) {
            errno = g_error.load();
            return false;
        }
        if (g_room.compare_exchange_weak(room, room - static_cast<long long>(count))) return true;
    }
    return true;
}

}  // namespace

std::FILE* OpenWorkingFile(const char* path) {
    const int fd = path ? ::open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "r+b");
    if (!file) ::close(fd);
    return file;
}

bool Write(std::FILE* file, const void* bytes, std::size_t count) {
    if (!file || !Fits(count)) return false;
    return std::fwrite(bytes, 1, count, file) == count;
}

bool WriteAt(int fd, long long offset, const void* bytes, std::size_t count) {
    if (!Fits(count)) return false;
    // A short write is followed by another, which tells why the disk took no more.
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::pwrite(fd, next, count, off_t(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        next += written;
        offset += written;
        count -= std::size_t(written);
    }
    return true;
}

bool Flush(std::FILE* file) { return file && std::fflush(file) == 0; }

bool Rename(const char* from, const char* to) {
    // A new name may need room in its folder.
    if (g_room.load() == 0) {
        errno = g_error.load();
        return false;
    }
    return std::rename(from, to) == 0;
}

void SetRoomForTesting(long long room, int error) {
    g_error = error;
    g_room = room;
}

}  // namespace DownloadWrites
