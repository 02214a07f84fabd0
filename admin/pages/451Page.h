#pragma once
// PGM 451, database print: a command page. It reads nothing and Apply writes nothing;
// each button has the system print one part of its database on its own printer,
// most after a warning on the MPB version, some for a range of stations or CO lines.
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM451 = 226;

// What a button asks before it prints.
enum class PrintAsks {
    Nothing,
    Warning,          // the MPB version warning
    StationRange,     // the warning, then a station range
    CoLineRange,      // the warning, then a CO line range
    NetworkQuestion,  // on office systems only, a question of its own
};

struct PrintButton {
    int id;
    const char* text;
    int type;  // the print type of the gateway, 0 to 14
    PrintAsks asks;
};

inline constexpr PrintButton kPrintButtons[] = {
    {1126, "Flexible Numbering Plan Print", 0, PrintAsks::Warning},
    {1127, "Station Database Print", 1, PrintAsks::StationRange},
    {1128, "CO Line Database Print", 2, PrintAsks::CoLineRange},
    {1129, "System Feature Database Print", 3, PrintAsks::Nothing},
    {1130, "Station Group Database Print", 4, PrintAsks::Warning},
    {1131, "ISDN Tables Database Print", 5, PrintAsks::Warning},
    {1132, "System Timer Database Print", 6, PrintAsks::Nothing},
    {1133, "Toll Table Database Print", 7, PrintAsks::Warning},
    {1134, "LCR Database Print", 8, PrintAsks::Warning},
    {1135, "Other Tables Print", 9, PrintAsks::Warning},
    {1136, "Nation Specific Database Print", 10, PrintAsks::Nothing},
    {1137, "Flexible Button Program Print", 11, PrintAsks::StationRange},
    {1138, "All Database Print", 12, PrintAsks::Warning},
    {1139, "LCD Message Print", 13, PrintAsks::Warning},
    {1140, "Network Database Print", 14, PrintAsks::NetworkQuestion},
};

inline constexpr const char* kPrintWarning =
    "Check your MPB version. MPB verison must be X.0Ba or later version. Do you want to continue?";
inline constexpr const char* kPrintWarningCaption = "Warning!! VARO Caldra";
inline constexpr const char* kNetworkPrintQuestion = "Do you want to print NETWORK ADMIN DB?";

class C451Page : public CPropertyBasePage {
public:
    C451Page();

    int RequestData() override { return TRUE; }

private:
    void Print(const PrintButton& button);
};
