#pragma once
// PGM 185, CIDU Setting - Attributes: the caller-ID unit's attributes (usage, what is
// displayed, its serial port, from MPB 2.0As the type II usage) and its map, a CO line
// number per port of the unit. Both are read when shown; Apply writes the attributes and
// the map's ports 0 to 63 in three parts. The ports past 63 are shown only, since the
// write carries no more. "Initialize" has the system clear both at once.
#include <array>
#include <optional>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM185 = 323;  // CIDU Setting - Attributes
inline constexpr int k185Usage = 1434;
inline constexpr int k185NameDisplay = 1435;
inline constexpr int k185SerialPort = 1436;
inline constexpr int k185Map = 1437;
inline constexpr int k185UsageTypeII = 1438;
inline constexpr int k185AddCo = 1439;
inline constexpr int k185RemoveCo = 1440;
inline constexpr int k185SetCoRange = 1441;
inline constexpr int k185Initialize = 1442;

// The ports the map's write carries, in three parts of 25, 25 and 14.
inline constexpr int kCiduWrittenPorts = 64;
inline constexpr int kCiduPortsPerPart = 25;

inline constexpr const char* kCiduNotAssigned = "Not Assigned";
inline constexpr const char* kCiduVaroSPort = "This system is VARO-S. Check the Serial Port value!!";
inline constexpr const char* kCiduVaroSPortChosen = "These value is not allowed for VARO-S system!!";
inline constexpr const char* kCiduTypeIIVersion = "This field is available from 2.0As!!";
inline constexpr const char* kCiduInvalidCo = "Enter valid CO Number!!";
inline constexpr const char* kCiduCoUsed = "CO Number is already used";
inline constexpr const char* kCiduSelectFirstPort = "Select the first port and press this button.";
inline constexpr const char* kCiduRangeFromFirstPort = "You can change CO Line number only from the first physical port";
inline constexpr const char* kCiduInitializeQuestion = "Do you really want to initialize CIDU DB?";
// Our own: a port the write does not carry is not to be changed on the page.
inline constexpr const char* kCiduPortNotWritten = "Only the CO numbers of ports 0 to 63 can be changed.";

class CListCtrl;

class C185Page : public CPropertyBasePage {
public:
    C185Page();

    // The attributes' read, then the map's; TRUE when both were sent.
    int RequestData() override;
    // The attributes or the map, told apart by length: the map carries a value per port.
    int OnReceiveData() override;
    // Refused until both were read; then the attributes and the three map parts, waiting
    // once for the four answers.
    int ApplyData() override;

    // The ports of the connected model: 40, 200 or 400.
    int MapRows() const;

protected:
    BOOL OnInitDialog() override;

private:
    enum Attribute { Usage, NameDisplay, SerialPort, UsageTypeII, kAttributes };

    CListCtrl* Map() const;
    void ShowAttributes();
    void ShowMap();
    // The value a list writes: its entry's, or the value read while none is chosen.
    int AttributeValue(Attribute a) const;
    bool IsVaroS() const;
    void OnSerialPortChosen();
    void OnUsageTypeIIChosen();
    void AddCoNumber();
    void RemoveCoNumber();
    void SetCoRange();
    void Initialize();

    // The reply due next is the map's; reset by every read.
    bool m_mapNext = false;
    bool m_attributesRead = false;
    bool m_mapRead = false;
    std::array<std::optional<int>, kAttributes> m_read;
};
