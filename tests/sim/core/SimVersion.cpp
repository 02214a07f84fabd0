/*
 * Takes the five-character version off the end of a version text and compares two such versions.
 */
#include "SimVersion.h"

#include <array>

namespace {
constexpr size_t kVersionLength = 5;
// The characters compared, in order: major, minor, upper-case letter, lower-case letter.
constexpr std::array<size_t, 4> kCompared{0, 2, 3, 4};
}  // namespace

std::string SimMpbVersion(std::string_view versionText) {
    if (versionText.size() < kVersionLength) return std::string(versionText);
    return std::string(versionText.substr(versionText.size() - kVersionLength));
}

bool SimVersionAtLeast(const SimSystem& system, std::string_view least) {
    return SimVersionAtLeast(SimMpbVersion(system.VersionText()), least);
}

bool SimVersionAtLeast(std::string_view version, std::string_view least) {
    // Anything too short to hold a version gives false, even against itself.
    if (version.size() < kVersionLength || least.size() < kVersionLength) return false;
    // "2.2Ah" against "2.2Ba" first differs at index 3, where 'A' is below 'B': false.
    for (size_t i : kCompared)
        if (version[i] != least[i]) return version[i] > least[i];
    return true;
}

std::string SimVersionTextAt(const SimModel& model, std::string_view version) {
    const std::string text = model.VersionText();
    // A text shorter than five characters counts as all version and is replaced whole.
    return text.substr(0, text.size() - SimMpbVersion(text).size()) + std::string(version);
}
