/*
 * Writes a private .capi20rc that names a loopback port, moves HOME to its folder, and puts HOME
 * back on destruction. HOME belongs to the whole process, so such objects must be nested, not
 * overlapped.
 */
#include "RemoteCapiConfig.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/FileToWrite.h"

CRemoteCapiConfig::CRemoteCapiConfig(int port) : m_home(std::make_unique<QTemporaryDir>()) {
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_oldHome = home;
    }
    if (!m_home->isValid()) return;
    const std::string folder = m_home->path().toStdString();
    FILE* file = platform::OpenFileToWrite((folder + "/.capi20rc").c_str(), platform::WriteMode::Empty, 0666)
                     .TakeStream("w");
    if (!file) return;
    // libcapi20 drops the last character of every line, so every line ends with its newline.
    std::fprintf(file, "REMOTE rcapi 127.0.0.1 %d\nTRACELEVEL 0\n", port);
    // The text is buffered, so a failed write may only show when the file is closed.
    m_valid = std::fclose(file) == 0;
    setenv("HOME", folder.c_str(), 1);
}

CRemoteCapiConfig::~CRemoteCapiConfig() {
    // A HOME that did not exist is removed again, because an empty one is not the same as none.
    if (m_hadHome)
        setenv("HOME", m_oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}

int CRemoteCapiConfig::UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    sockaddr_in address{};
    // The port stays 0, which makes bind pick a free one; getsockname then tells which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}
