#pragma once
// The line settings of a serial link: display texts in one profile section, turned
// into driver values through ComValueTable. A stored text in none of the lists
// stands for the list's default entry.
#include <vector>

#include "core/CString.h"
#include "link/SettingsSection.h"

class CComboBox;

struct ComValue {
    const char* text;
    DWORD value;
};

struct ComValueList {
    std::vector<ComValue> entries;
    int defaultIndex;
};

// The lists in the order they are shown.
namespace ComValueTable {
extern const ComValueList kBaud;
extern const ComValueList kParity;    // the driver's parity codes
extern const ComValueList kPort;      // the text itself names the device opened
extern const ComValueList kStopBits;  // the driver's stop-bit codes
}  // namespace ComValueTable

class CComSettings : public CSettingsSection {
public:
    static constexpr const char* kPortNumber = "Port Number";
    static constexpr const char* kBaudRate = "Baud Rate";
    static constexpr const char* kParity = "Parity";
    static constexpr const char* kStopBits = "Stop Bits";
    static constexpr const char* kDtrDsr = "DTR/DSR";
    static constexpr const char* kRtsCts = "RTS/CTS";
    static constexpr const char* kXonXoff = "XON/XOFF";

    CComSettings(CWinApp* app, CString section) : CSettingsSection(app, std::move(section)) {}

    // The index of the stored text in its list (the default entry when it is in none).
    int GetBaudIndex() const { return IndexOf(ComValueTable::kBaud, kBaudRate); }
    int GetParityIndex() const { return IndexOf(ComValueTable::kParity, kParity); }
    int GetStopBitsIndex() const { return IndexOf(ComValueTable::kStopBits, kStopBits); }
    // -1 for a device path stored in place of a port name.
    int GetPortIndex() const;
    DWORD GetBaudRate() const { return ValueAt(ComValueTable::kBaud, GetBaudIndex()); }
    DWORD GetParity() const { return ValueAt(ComValueTable::kParity, GetParityIndex()); }
    DWORD GetStopBits() const { return ValueAt(ComValueTable::kStopBits, GetStopBitsIndex()); }
    // What is opened: a port name of the list, or a device path ("/dev/ttyUSB0").
    CString GetPort() const;

    void SetBaudIndex(int index) { StoreText(ComValueTable::kBaud, kBaudRate, index); }
    void SetParityIndex(int index) { StoreText(ComValueTable::kParity, kParity, index); }
    void SetStopBitsIndex(int index) { StoreText(ComValueTable::kStopBits, kStopBits, index); }
    void SetPortIndex(int index) { StoreText(ComValueTable::kPort, kPortNumber, index); }
    // A port name of the list or a device path; anything else is not stored.
    bool SetPort(const CString& port);

    int GetDtrDsr() const { return GetInt(kDtrDsr, 0); }
    int GetRtsCts() const { return GetInt(kRtsCts, 0); }
    int GetXonXoff() const { return GetInt(kXonXoff, 0); }
    void SetDtrDsr(int on) { WriteInt(kDtrDsr, on ? 1 : 0); }
    void SetRtsCts(int on) { WriteInt(kRtsCts, on ? 1 : 0); }
    void SetXonXoff(int on) { WriteInt(kXonXoff, on ? 1 : 0); }

    // Inserts a list's texts, in order, into a combo box.
    static void FillCombo(CComboBox& combo, const ComValueList& list);
    static int Find(const ComValueList& list, const char* text);
    static bool IsDevicePath(const CString& port) { return port.GetLength() > 1 && port[0] == '/'; }

private:
    int IndexOf(const ComValueList& list, const char* entry) const;
    static DWORD ValueAt(const ComValueList& list, int index);
    void StoreText(const ComValueList& list, const char* entry, int index);
};
