// Between programs: what another process writes to a window's WM_COPYDATA socket, taken
// in pieces of any size and handed to the window, which reads every byte it is given.
//
// Every input's pieces go to the request framing the listener's connections use
// (CopyDataRequest), and a whole request to the window by SendMessage, as a connection
// hands it on: no socket, so the framing gets the time. The first input of the process
// and every 256th after it also go through a real connection to the window's socket, so
// that a fault in the socket glue still turns up and an input replayed alone takes both.
// Either way the window must see one message at most, and exactly the request's bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "core/CopyDataRequest.h"
#include "core/WindowDirectory.h"
#include "core/Wnd.h"

namespace {
constexpr const char* kTitle = "VARO FUZZ";
constexpr unsigned kSocketEvery = 256;

DWORD GetLE32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

// What the other program wrote, read straight from its bytes: a whole request or none.
struct Expected {
    bool whole = false;
    DWORD dwData = 0;
    DWORD cbData = 0;
    const BYTE* data = nullptr;
};

Expected Expect(const std::vector<BYTE>& bytes) {
    Expected e;
    if (bytes.size() < 8) return e;
    e.cbData = GetLE32(bytes.data() + 4);
    if (e.cbData > platform::kMaxCopyData || bytes.size() - 8 < e.cbData) return e;
    e.whole = true;
    e.dwData = GetLE32(bytes.data());
    e.data = bytes.data() + 8;
    return e;
}

class CopyDataWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
        if (message != WM_COPYDATA) return 0;
        ++delivered;
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds || (cds->cbData && !cds->lpData)) std::abort();
        // Only a whole request is handed on, with its header's count of bytes, which are
        // the other program's; comparing them reads every byte the count promises.
        if (!expected.whole || cds->dwData != expected.dwData || cds->cbData != expected.cbData) std::abort();
        if (cds->cbData && std::memcmp(cds->lpData, expected.data, cds->cbData) != 0) std::abort();
        return LRESULT(cds->cbData);
    }
    Expected expected;
    int delivered = 0;
};

// Pieces of 1 to 64 bytes as the split bytes choose, left where they lie in the input.
template <typename Each>
void ForEachPiece(const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits, Each each) {
    for (size_t pos = 0, i = 0; pos < bytes.size(); ++i) {
        const BYTE split = splits.empty() ? 0x3F : splits[i % splits.size()];
        const size_t length = std::min(size_t(split % 64) + 1, bytes.size() - pos);
        if (!each(bytes.data() + pos, length)) return;
        pos += length;
    }
}

// The pieces fed to the framing as a connection feeds it what it reads, stopping where
// the connection stops reading.
void ThroughTheFraming(CopyDataWnd* wnd, const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits) {
    platform::CopyDataRequest request;
    ForEachPiece(bytes, splits, [&](const BYTE* piece, size_t length) {
        return request.Feed(piece, length) == platform::CopyDataRequest::Status::NeedMore;
    });
    if (request.GetStatus() != platform::CopyDataRequest::Status::Whole) return;
    COPYDATASTRUCT cds = request.Data();
    ::SendMessage(wnd->GetSafeHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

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

// The pieces written to the window's socket, one look of the event loop after each: the
// listener reads what has come.
void ThroughTheSocket(const std::vector<BYTE>& bytes, const std::vector<BYTE>& splits) {
    const int fd = Connect();
    if (fd < 0) std::abort();
    fuzz::Pump(1);
    ForEachPiece(bytes, splits, [&](const BYTE* piece, size_t length) {
        const bool sent = ::send(fd, piece, length, MSG_NOSIGNAL) >= 0;
        fuzz::Pump(1);
        return sent;
    });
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
    static unsigned inputs = 0;
    fuzz::Input in(data, size);
    const std::vector<BYTE> splits = in.Take(8);
    const std::vector<BYTE> bytes = in.Rest();
    wnd->expected = Expect(bytes);
    const int wanted = wnd->expected.whole ? 1 : 0;

    wnd->delivered = 0;
    ThroughTheFraming(wnd, bytes, splits);
    if (wnd->delivered != wanted) std::abort();

    if (inputs++ % kSocketEvery == 0) {
        wnd->delivered = 0;
        ThroughTheSocket(bytes, splits);
        if (wnd->delivered != wanted) std::abort();
    }
    return 0;
}
