#pragma once
// LinkKind 0: one TCP connection to port 5103 of the system's LAN interface, at the
// newest address of the "Server" history. Everything runs on the thread that made
// the socket (the host's UI thread): received bytes arrive through a socket
// notifier and are parsed within it.
#include <memory>
#include <optional>
#include <vector>

#include "link/Link.h"
#include "link/LinkProfile.h"

class QSocketNotifier;
struct addrinfo;

class CLanSocket : public CLink {
public:
    static constexpr int kPort = 5103;
    static constexpr int kReceiveBufferSize = 4096;
    static constexpr const char* kServerSection = LinkProfile::kServerSection;

    CLanSocket(CLinkManager* owner, CWinApp* app);
    ~CLanSocket() override;

    int Open() override { return Connect(); }
    void Close() override;
    int Send(const BYTE* bytes, int count) override;
    int IsConnected() override { return m_connected; }
    int Setting() override;

    int Connect();
    void SetConnected(int connected) { m_connected = connected ? 1 : 0; }
    void OnReceive(int error);
    void OnClose(int error);

    // The port connected to: 5103, or VARO_LAN_PORT from the environment (tests
    // point the link at a simulated system on a free port).
    static int Port();
    // How long a connect may take before it is given up.
    static int ConnectTimeoutMs();
    // Looks the address up as getaddrinfo does, whose freeaddrinfo frees what it found;
    // tests answer with one of their own, so that a look-up fails without the network.
    // nullptr: getaddrinfo.
    using Resolver = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** found);
    static void SetResolver(Resolver resolver);

    // What the LAN setting's check reads in an entered text, and so what is connected
    // to: the text without the blanks around it; four numbers of 0 to 255 as decimal
    // numbers, whatever zeros lead them (the resolver would read those as octal).
    // Nothing for any other text the resolver would take as an address rather than a
    // name (digits and dots, hexadecimal, fewer parts, IPv6): those are refused.
    static std::optional<CString> CheckedAddress(const CString& entered);
    // Shown for a refused address, by the LAN setting and by Connect.
    static constexpr const char* kAddressRefused = "IP Address must be four numbers, each 0 to 255, or a host name.";

private:
    void CloseSocket();
    // 1 when connected; else the error number and what the operator is told of it, empty
    // when the number's own words say it.
    int ConnectTo(const char* host, int& error, CString& reason);

    CLinkManager* m_pOwner;
    CWinApp* m_pApp;
    int m_connected = 0;
    int m_fd = -1;
    std::vector<BYTE> m_receiveBuffer;
    int m_received = 0;
    QSocketNotifier* m_notifier = nullptr;  // deleted later: it may be signalling
};
