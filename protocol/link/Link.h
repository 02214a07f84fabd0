#pragma once
// One link to the telephone system, as the link manager drives it. Each link kind
// (LAN, COM, ISDN, modem) is one class that registers a factory for its kind in its
// own source file; a kind whose class is not built has no factory, and opening it
// fails cleanly.
#include <memory>

#include "core/WinTypes.h"

class CLinkManager;
class CWinApp;

// LinkKind: stored as "ConnectType"/"SavedConnectionType" in the host's profile.
enum LinkKind : int { kLinkLan = 0, kLinkCom = 1, kLinkIsdn = 2, kLinkModem = 3, kLinkKindCount = 4 };

class CLink {
public:
    virtual ~CLink() = default;

    // Once, from CLinkManager::Create (the COM link's overlapped events, say).
    virtual int Create() { return 1; }
    // Connect (LAN, ISDN, modem) or open the port (COM); non-zero when up.
    virtual int Open() = 0;
    virtual void Close() = 0;
    // Hands all bytes to the line; non-zero on success.
    virtual int Send(const BYTE* bytes, int count) = 0;
    virtual int IsConnected() = 0;
    // The link's settings dialog; what it returns is the link's own rule.
    virtual int Setting() = 0;

    // A pause before every frame and console step written to this link (COM: 100 ms).
    virtual int WritePauseMs() const { return 0; }
    // True when bytes reported from source are this link's (a modem link owns a
    // serial link of its own that reports for it).
    virtual bool IsSourceOf(const CLink* source) const { return source == this; }
    // The serial pacing the link manager computes (COM link only).
    virtual unsigned GetBytesPerSecond() { return 0; }
    virtual void SetPacing(int pauseMs, unsigned maxWrite) { (void)pauseMs; (void)maxWrite; }
};

using LinkFactory = std::unique_ptr<CLink> (*)(CLinkManager& owner, CWinApp* app);

// Makes the factory of a link kind known; called once per kind from a static
// initialiser in the link's source file. Returns true so it can initialise a flag.
bool RegisterLinkKind(int kind, LinkFactory factory);
LinkFactory FindLinkKind(int kind);

// The settings dialog of a link kind: it edits the settings that link reads back from
// the host's profile and returns what its DoModal returned. Each dialog registers itself
// from its own source file, so a link knows its settings and never a dialog.
using LinkSettingsDialog = int (*)(CWinApp* app, CLink& link);
bool RegisterLinkSettingsDialog(int kind, LinkSettingsDialog dialog);
// The result of kind's dialog for link; -1, as for a dialog that could not be made,
// when kind has none.
int RunLinkSettingsDialog(int kind, CWinApp* app, CLink& link);
