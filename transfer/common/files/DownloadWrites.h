#pragma once
// The writes that put a received database into its working file, and the rename that gives
// it the operator's name. Each tells a failure by false with errno set, so that the operator
// can be told why (a disk that is full, say); the tests run a full disk here.
#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace DownloadWrites {

// The working file opened to read and write; a link put at its path is not followed (null,
// errno ELOOP), so the received data go nowhere but into the file made for them.
std::FILE* OpenWorkingFile(const char* path);
// All count bytes at the stream's position.
bool Write(std::FILE* file, const void* bytes, std::size_t count);
// All count bytes at offset of the file.
bool WriteAt(int fd, long long offset, const void* bytes, std::size_t count);
// What the stream still holds goes to the file.
bool Flush(std::FILE* file);
bool Rename(const char* from, const char* to);

// Tests: the disk takes room more bytes; a write beyond them, and a rename once none is
// left, fails with error. A room below 0 is the real disk again.
void SetRoomForTesting(long long room, int error = ENOSPC);

}  // namespace DownloadWrites
