#pragma once
// Points libcapi20 of this process at a remote controller, through a configuration file
// of its own: libcapi20 reads $HOME/.capi20rc, so HOME is moved to a private folder for
// as long as the object lives.
#include <memory>
#include <string>

class QTemporaryDir;

class CRemoteCapiConfig {
public:
    // A port with nothing listening gives a machine without a reachable ISDN driver.
    explicit CRemoteCapiConfig(int port);
    ~CRemoteCapiConfig();
    CRemoteCapiConfig(const CRemoteCapiConfig&) = delete;
    CRemoteCapiConfig& operator=(const CRemoteCapiConfig&) = delete;

    bool IsValid() const { return m_valid; }
    // A loopback port that nothing listens on at the moment of the call.
    static int UnusedPort();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::string m_oldHome;
    bool m_hadHome = false;
    bool m_valid = false;
};
