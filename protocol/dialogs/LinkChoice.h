#pragma once
// What the connection type dialog acts on: the stored link kind and the way to a
// link's settings. The protocol engine implements it; the dialog never sees the engine.
class CLinkChoice {
public:
    // The stored LinkKind, read anew.
    virtual int GetConnectType() = 0;
    virtual void SetConnectType(int kind) = 0;
    // The settings dialog of the link of kind.
    virtual void OpenLinkSetting(int kind) = 0;

protected:
    ~CLinkChoice() = default;
};
