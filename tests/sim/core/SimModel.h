#pragma once
// What the simulated system is: one entry per model it can pretend to be.
#include <string>
#include <string_view>

#include "core/WinTypes.h"

struct SimModel {
    const char* name;      // "VARO-S", "VARO-M", "VARO-L", and each with "-Hotel"
    BYTE categoryCode;     // raw system category, third character of the version text
    const char* modelCode; // four characters; the first two give the system category
    const char* version;   // digit, point, digit, upper-case letter, lower-case letter
    int rackSlots;
    int stations;
    DWORD dbBase;  // where the programming database lies in the MPB's memory
    DWORD dbSize;

    // The MPB version text as reply 0x2014 carries it: two characters, the category
    // code, the model code, the version.
    std::string VersionText() const;
    // The MPB version text as the transfer service's VERSION_INF carries it: "MP", the
    // model code (its first character names the model, the second the version type),
    // the version.
    std::string TransferVersionText() const;
};

// The models by name; null for an unknown name.
const SimModel* FindSimModel(std::string_view name);
const SimModel& DefaultSimModel();
