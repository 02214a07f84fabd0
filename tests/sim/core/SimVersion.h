#pragma once
// The MPB software version the simulated system runs, as the end of its version text
// carries it (digit, point, digit, upper-case letter, lower-case letter: "2.2Ah"), and
// the comparison by which the system chooses the layouts that grew with it.
#include <string>
#include <string_view>

#include "core/SimSystem.h"

// The version proper: the last five characters of a version text.
std::string SimMpbVersion(std::string_view versionText);
// Whether the system runs least or a later version: major digit, minor digit, upper-case
// and lower-case letter compared in turn; the first difference decides.
bool SimVersionAtLeast(const SimSystem& system, std::string_view least);
// The same for a version proper ("2.2Ah").
bool SimVersionAtLeast(std::string_view version, std::string_view least);
// The model's version text with another version ("2.0Ce") in place of its own.
std::string SimVersionTextAt(const SimModel& model, std::string_view version);
