#pragma once
// PGM 125, Copy DSS Button: a command page that reads nothing; Apply copies the DSS
// buttons of one station to another station or to an ICM group, from MPB 2.2Ba.
#include "shell/PropertyBasePage.h"

inline constexpr int kCopyDssType = 1431;
inline constexpr int kCopyDssStation = 1565;
inline constexpr int kCopyDssDestination = 1432;

inline constexpr const char* kCopyDssNeedsVersion = "This feature is available from MPB 2.2Ba.\n";
inline constexpr const char* kEnterValidStation = "Enter valid station value";
inline constexpr const char* kEnterValidIcmGroup = "Enter the valid Icm Group Number.\n";
// Our own refusal: with no destination type the type byte would go out as 0xFF.
inline constexpr const char* kSelectDestinationTypeFirst = "Select the destination type.";

class C125Page : public CPropertyBasePage {
public:
    C125Page();

    int RequestData() override { return TRUE; }
    int ApplyData() override;

    enum DestinationType { kToStation = 0, kToIcmGroup = 1 };
    // The highest ICM group: 5 on VARO-S, 15 on every other model.
    static int HighestIcmGroup(int systemCategory);

protected:
    BOOL OnInitDialog() override;
};
