#pragma once
// PGM 450, database initialisation: a command page. It reads nothing and Apply writes
// nothing; each button returns one part of the system's database to its initial state,
// or resets the system, after a question. The system's 16-bit result has no meaning
// the program could tell the operator, so it is not shown: it stays in the packet trace.
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM450 = 225;

// When a button may act, besides its question.
enum class InitCondition { Always, OfficeOnly, From2_2Ah };

struct InitButton {
    int id;
    const char* text;
    int code;  // the initialisation code the system is sent
    const char* question;
    InitCondition condition;
    bool waitWindow;  // the wait window stays open until the system's answer
};

// In the order of the page; the codes do not follow it.
inline constexpr InitButton kInitButtons[] = {
    {1126, "Flexible Numbering Plan Initialization", 1, "Do you really want to initialize Flex Numbering Plan DB?",
     InitCondition::Always, true},
    {1127, "Station Database Initialization", 2, "Do you really want to initialize Station DB?",
     InitCondition::Always, true},
    {1128, "CO Line Database Initialization", 3, "Do you really want to initialize CO Line DB?",
     InitCondition::Always, true},
    {1129, "System Feature Database Initialization", 4, "Do you really want to initialize System DB?",
     InitCondition::Always, true},
    {1130, "Station Group Database Initialization", 5, "Do you really want to initialize Station Group DB?",
     InitCondition::Always, true},
    {1131, "ISDN Tables DatabaseInitialization", 6, "Do you really want to initialize ISDN Table DB?",
     InitCondition::Always, true},
    {1132, "Reserved", 7, "This is reserved feature.", InitCondition::Always, true},
    {1133, "System Timer Database Initialization", 8, "Do you really want to initialize System Timer DB?",
     InitCondition::Always, true},
    {1134, "Toll Table Database Initialization", 9, "Do you really want to initialize Toll Table DB?",
     InitCondition::Always, true},
    {1135, "LCR Database Initialization", 10, "Do you really want to initialize LCR DB?", InitCondition::Always,
     true},
    {1136, "Other Tables Initialization", 11, "Do you really want to initialize Other Table DB?",
     InitCondition::Always, true},
    {1137, "Flexible Button Program Initialization", 12, "Do you really want to initialize Flex Button DB?",
     InitCondition::Always, true},
    {1138, "All Database Initialization", 14, "Do you really want to initialize the whole DB?",
     InitCondition::Always, true},
    {1139, "System Reset By Software", 15, "Do you really want to reset the VARO System?", InitCondition::Always,
     false},
    {1140, "Networking Data Initialization", 13, "Do you really want to initialize the Networking DB?",
     InitCondition::OfficeOnly, false},
    {1561, "DID REROUTE Table Initialization", 16, "Do you really want to initialize DID Reroute Table?",
     InitCondition::From2_2Ah, false},
    {1562, "BOARD Data Initialization", 17, "Do you really want to initialize board Data?",
     InitCondition::From2_2Ah, false},
};
inline constexpr int kSystemResetCode = 15;

inline constexpr const char* kResetDoneMessage = "VARO System Reset Successfully.";
inline constexpr const char* kFrom2_2AhMessage = "This feature is available from MPB 2.2Ah!\n";

class C450Page : public CPropertyBasePage {
public:
    C450Page();

    int RequestData() override { return TRUE; }
    // The system's answer, [code, result], has been counted off by the main frame, which
    // closed the wait window; the page shows nothing of it (the base does nothing).

private:
    void Initialise(const InitButton& button);
};
