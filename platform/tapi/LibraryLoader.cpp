/*
 * Puts the Windows library calls on top of dlopen, dlsym and dlclose; the module handle is the
 * dlopen handle under another type.
 */
#include "LibraryLoader.h"

#include <cstring>
#include <dlfcn.h>

#include "core/Paths.h"

HMODULE LoadLibrary(const char* name) {
    if (!name || !*name) return nullptr;
    void* handle = nullptr;
    if (!std::strchr(name, '/')) {
        const CString beside = platform::ProgramDir() + "/" + name;
        // RTLD_NOW makes a library with unresolved symbols fail here, not at a later call.
        handle = dlopen(beside, RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    return static_cast<HMODULE>(handle);
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }
