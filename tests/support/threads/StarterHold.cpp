#include "StarterHold.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

namespace {
thread_local bool t_holdNextStart = false;
std::atomic<bool> g_released{true};
}  // namespace

namespace starter_hold {
void HoldNextStart() {
    g_released = false;
    t_holdNextStart = true;
}

void Release() {
    g_released = true;
    g_released.notify_all();
}
}  // namespace starter_hold

// Every thread start of the test program comes here (std::thread included) and goes on to
// the library's own; only a start asked to hold waits, once the new thread exists.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    const int result = next(thread, attr, routine, arg);
    if (t_holdNextStart) {
        t_holdNextStart = false;
        if (result == 0) g_released.wait(false);
    }
    return result;
}
