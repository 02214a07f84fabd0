#pragma once
// Libraries loaded by name at run time, and their functions looked up by exact name.
#include "core/WinTypes.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;

// A bare file name is looked for beside the program first, then where the system
// looks; a name with a slash is taken as a path. Null when it cannot be loaded.
HMODULE LoadLibrary(const char* name);
// The function of that exact name, or null.
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
