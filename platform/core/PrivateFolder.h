#pragma once
// Folders that hold what only this user may reach: the window sockets other programs
// connect to, the lock files. In a shared place such as /tmp another user could make
// such a folder first, or leave a link there, and so take what was meant for us.
#include <sys/types.h>

#include "CString.h"

namespace platform {
// Makes the folder with mode 0700 when it is missing (its parents as needed). Gives an
// empty text when the folder may be used: a real folder, not a link, owned by owner, with
// no access for group or others; otherwise what is wrong with it, for the operator.
CString MakePrivateFolder(const char* path, uid_t owner);
}  // namespace platform
