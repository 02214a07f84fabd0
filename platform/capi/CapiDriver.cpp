#include "CapiDriver.h"

#include <capi20.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include "core/Sync.h"

namespace {
// libcapi20 writes to its sockets with plain sends: a controller that went away would
// kill the process with SIGPIPE. Holding the signal back for the call turns that into
// the error result the call already reports.
class SigPipeHold {
public:
    SigPipeHold() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_old);
        m_wasPending = IsPending();
    }
    ~SigPipeHold() {
        if (!m_wasPending && IsPending()) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec none{0, 0};
            while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigPipeHold(const SigPipeHold&) = delete;
    SigPipeHold& operator=(const SigPipeHold&) = delete;

private:
    static bool IsPending() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        return sigismember(&pending, SIGPIPE) == 1;
    }
    sigset_t m_old;
    bool m_wasPending = false;
};

// A remote controller's connection signals readable for ever once the far end has closed
// it, while the library keeps reporting an empty queue; this tells the two apart.
bool ApplicationLinkClosed(DWORD applId) {
    const int fd = capi20_fileno(applId);
    if (fd < 0) return false;
    char probe;
    const ssize_t n = recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0;
}

}  // namespace

DWORD CAPI_REGISTER(DWORD /*messageBufferSize*/, DWORD maxLogicalConnection, DWORD maxBDataBlocks,
                    DWORD maxBDataLen, DWORD* applId) {
    SigPipeHold hold;
    unsigned id = 0;
    const unsigned result = capi20_register(maxLogicalConnection, maxBDataBlocks, maxBDataLen, &id);
    if (applId) *applId = result == CAPI_NO_ERROR ? id : 0;
    return result;
}

DWORD CAPI_RELEASE(DWORD applId) {
    SigPipeHold hold;
    return capi20_release(applId);
}

DWORD CAPI_PUT_MESSAGE(DWORD applId, void* message) {
    if (!message) return CAPI_ILLEGAL_COMMAND;
    SigPipeHold hold;
    return capi20_put_message(applId, static_cast<unsigned char*>(message));
}

DWORD CAPI_GET_MESSAGE(DWORD applId, void** message) {
    if (!message) return CAPI_ILLEGAL_COMMAND;
    *message = nullptr;
    SigPipeHold hold;
    // libcapi20's get blocks on a remote controller; ask first whether anything is queued.
    timeval none{0, 0};
    DWORD result = capi20_waitformessage(applId, &none);
    if (result != CAPI_NO_ERROR) return result;
    if (ApplicationLinkClosed(applId)) return CAPI_MESSAGE_OS_RESOURCE_ERROR;
    unsigned char* received = nullptr;
    result = capi20_get_message(applId, &received);
    if (result == CAPI_NO_ERROR) *message = received;
    return result;
}

DWORD CAPI_WAIT_FOR_SIGNAL(DWORD applId) {
    SigPipeHold hold;
    const DWORD result = capi20_waitformessage(applId, nullptr);
    return result == CAPI_NO_ERROR && ApplicationLinkClosed(applId) ? CAPI_MESSAGE_OS_RESOURCE_ERROR
                                                                     : result;
}

DWORD CAPI_GET_MANUFACTURER(char* buffer) {
    if (!buffer) return CAPI_ILLEGAL_COMMAND;
    std::memset(buffer, 0, 64);
    SigPipeHold hold;
    unsigned char text[64] = {};
    if (!capi20_get_manufacturer(0, text)) return CAPI_MESSAGE_NOT_INSTALLED;
    text[63] = 0;
    std::memcpy(buffer, text, sizeof text);
    return CAPI_NO_ERROR;
}

DWORD CAPI_GET_VERSION(DWORD* capiMajor, DWORD* capiMinor, DWORD* manufacturerMajor,
                       DWORD* manufacturerMinor) {
    SigPipeHold hold;
    unsigned char raw[64] = {};
    if (!capi20_get_version(0, raw)) return CAPI_MESSAGE_NOT_INSTALLED;
    std::uint32_t v[4];
    std::memcpy(v, raw, sizeof v);
    if (capiMajor) *capiMajor = v[0];
    if (capiMinor) *capiMinor = v[1];
    if (manufacturerMajor) *manufacturerMajor = v[2];
    if (manufacturerMinor) *manufacturerMinor = v[3];
    return CAPI_NO_ERROR;
}

DWORD CAPI_GET_SERIAL_NUMBER(char* buffer) {
    if (!buffer) return CAPI_ILLEGAL_COMMAND;
    std::memset(buffer, 0, 8);
    SigPipeHold hold;
    unsigned char text[64] = {};
    if (!capi20_get_serial_number(0, text)) return CAPI_MESSAGE_NOT_INSTALLED;
    text[7] = 0;
    std::memcpy(buffer, text, 8);
    return CAPI_NO_ERROR;
}

DWORD CAPI_GET_PROFILE(void* buffer, DWORD controller) {
    if (!buffer) return CAPI_ILLEGAL_COMMAND;
    // The library copies only the controller count for controller 0.
    std::memset(buffer, 0, 64);
    SigPipeHold hold;
    return capi20_get_profile(controller, static_cast<unsigned char*>(buffer));
}

DWORD CAPI_INSTALLED() {
    SigPipeHold hold;
    return capi20_isinstalled();
}

namespace platform {
DWORD CapiWaitForMessage(DWORD applId, DWORD timeoutMs) {
    DWORD result;
    {
        SigPipeHold hold;
        // The wait itself is on the program's clock: the library is only asked what is there.
        timeval none{0, 0};
        result = capi20_waitformessage(applId, &none);
        const int fd = capi20_fileno(applId);
        if (result == CAPI_RECEIVE_QUEUE_EMPTY && timeoutMs > 0 && fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            GetClock().Poll(&p, 1, int(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
            result = capi20_waitformessage(applId, &none);
        }
        if (result == CAPI_NO_ERROR && ApplicationLinkClosed(applId))
            result = CAPI_MESSAGE_OS_RESOURCE_ERROR;
    }
    // A broken link answers at once: the caller is kept from spinning on it.
    if (result != CAPI_NO_ERROR && result != CAPI_RECEIVE_QUEUE_EMPTY) GetClock().Poll(nullptr, 0, int(timeoutMs));
    return result;
}
}  // namespace platform
