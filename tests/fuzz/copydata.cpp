// Between programs: what another process writes to a window's WM_COPYDATA socket, read
// by the listener and handed to the window, which reads every byte it is given.
#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
constexpr const char* kTitle = "VARO FUZZ";

class CopyDataWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        if (message != WM_COPYDATA) return 0;
        ++delivered;
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds || (cds->cbData && !cds->lpData)) std::abort();
        // A reader of the data may look at every byte the count promises.
        const auto* bytes = static_cast<const BYTE*>(cds->lpData);
        LRESULT sum = 0;
        for (DWORD i = 0; i < cds->cbData; ++i) sum += bytes[i];
        return sum;
    }
    int delivered = 0;
};

int Connect() {
    // Looked up once: the look-up checks the folder, which is not what this target reads.
    static const CString path = platform::WindowSocketPath(kTitle);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

// Input: eight split lengths, then the bytes the other program writes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CopyDataWnd* wnd = [] {
        auto* w = new CopyDataWnd;
        w->CreateHandle();
        if (!platform::PublishWindowTitle(w, kTitle)) std::abort();
        return w;
    }();
    wnd->delivered = 0;
    fuzz::Input in(data, size);
    const std::vector<BYTE> splits = in.Take(8);
    const int fd = Connect();
    if (fd < 0) std::abort();
    fuzz::Pump(1);
    // One look of the event loop after each write: the listener reads what has come. The
    // pieces go from the input where they lie: the kernel copies them anyway.
    const std::vector<BYTE> bytes = in.Rest();
    for (size_t pos = 0, i = 0; pos < bytes.size(); ++i) {
        const BYTE split = splits.empty() ? 0x3F : splits[i % splits.size()];
        const size_t length = std::min(size_t(split % 64) + 1, bytes.size() - pos);
        if (::send(fd, bytes.data() + pos, length, MSG_NOSIGNAL) < 0) break;
        pos += length;
        fuzz::Pump(1);
    }
    ::shutdown(fd, SHUT_WR);
    // Until the listener answers or lets go; a message still incomplete is abandoned.
    for (int round = 0; round < 32; ++round) {
        fuzz::Pump(1);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            BYTE answer[16];
            if (::recv(fd, answer, sizeof answer, MSG_DONTWAIT) <= 0) break;
        }
    }
    ::close(fd);
    fuzz::Pump(1);
    // One connection carries one message.
    if (wnd->delivered > 1) std::abort();
    return 0;
}
