// mkdtemp that never makes a folder, for a replay driver that must find no place for its
// private folder: the set-up then stops instead of taking a shared folder in its place.
#include <cerrno>

extern "C" char* mkdtemp(char*) noexcept {
    errno = EACCES;
    return nullptr;
}
