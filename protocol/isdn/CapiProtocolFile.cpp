#include "CapiProtocolFile.h"

#include <capi20.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CapiApplication.h"
#include "CapiCoding.h"

FILE* OpenOwnerOnlyFile(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    // An existing file keeps its mode through the truncation.
    (void)::fchmod(fd, 0600);
    FILE* file = ::fdopen(fd, "w");
    if (!file) ::close(fd);
    return file;
}

bool CCapiProtocolFile::Open(const CString& path, bool ownerOnly) {
    m_file.reset(ownerOnly ? OpenOwnerOnlyFile(path) : std::fopen(path, "w"));
    return IsOpen();
}

void CCapiProtocolFile::Close() { m_file.reset(); }

void CCapiProtocolFile::Write(const char* text, int kind, const BYTE* message) {
    if (!m_file) return;
    if (text) std::fputs(text, m_file.get());
    if (kind == CAPI_TRACE_MESSAGE && message) {
        _cmsg decoded;
        thread_local std::vector<BYTE> buffer;
        std::size_t copied = 0;
        if (DecodeCapiMessage(message, decoded, buffer, copied)) {
            const struct {
                const char* format;
                WORD value;
            } values[] = {{"  Info 0x%04X: %s\n", decoded.Info},
                          {"  Reason 0x%04X: %s\n", decoded.Reason},
                          {"  Reason_B3 0x%04X: %s\n", decoded.Reason_B3}};
            for (const auto& v : values)
                if (v.value) std::fprintf(m_file.get(), v.format, unsigned(v.value), capi_info2str(v.value));
        }
    }
    std::fflush(m_file.get());
}

std::string EachByteText(const BYTE* bytes, int length, const char* format) {
    std::string text;
    char item[8];
    for (int i = 0; i < length; ++i) {
        std::snprintf(item, sizeof item, format, bytes[i]);
        text += item;
    }
    return text;
}
