#include "PageGates.h"

#include "ConnectedSystem.h"

namespace {
enum class Rule {
    HotelOnly,    // refused unless the system is a hotel system
    OfficeOnly,   // refused on a hotel system
    Below,        // refused while the version is below the limit
    AtLeast,      // refused from the limit on
};

struct Gate {
    int low;
    int high;
    Rule rule;
    const char* version;
    const char* message;
};

// Loading a page: the first gate that applies wins.
constexpr Gate kActivationGates[] = {
    {300, 308, Rule::HotelOnly, nullptr, " The feature is only for HOTEL Version! \n Check your system category!!"},
    {320, 325, Rule::OfficeOnly, nullptr, "This is not available for HOTEL system !!!"},
    {230, 230, Rule::AtLeast, "2.2Aa", " Check PGM146! \n This feature is not available in this MPB version."},
    {145, 145, Rule::Below, "2.0Ba", "This feature is available from 2.0Ba!!!"},
    {412, 412, Rule::Below, "2.0As", "This feature is available from 2.0As!!!"},
    {323, 323, Rule::AtLeast, "2.2Aa", "This feature is not used from MPB 2.2Aa!!!"},
};

// Apply refused before the page is asked.
constexpr Gate kApplyGates[] = {
    {300, 308, Rule::HotelOnly, nullptr, "This menu is only for HOTEL system !!!"},
    {320, 325, Rule::OfficeOnly, nullptr, "This menu is only for NETWORKING system !!!"},
};

// Shown after Apply on the versions that kept the page from loading; the page's own
// ApplyData has refused first with its own words. PGM 230 has none: its page says it all.
constexpr Gate kApplyNotices[] = {
    {145, 145, Rule::Below, "2.0Ba", "This feature is available from 2.0Ba and only read operation is supported!!!"},
    {412, 412, Rule::Below, "2.0As", "This feature is available from 2.0As!!!"},
    {323, 323, Rule::AtLeast, "2.2Aa", "This feature is not used from MPB 2.2Aa!!!"},
};

bool Refuses(const Gate& gate, int pgm, int systemCategory, const CString& mpbVersion) {
    if (pgm < gate.low || pgm > gate.high) return false;
    switch (gate.rule) {
    case Rule::HotelOnly: return !IsHotelSystem(systemCategory);
    case Rule::OfficeOnly: return IsHotelSystem(systemCategory);
    case Rule::Below: return !IsMpbVersionAtLeast(mpbVersion, gate.version);
    case Rule::AtLeast: return IsMpbVersionAtLeast(mpbVersion, gate.version) != 0;
    }
    return false;
}

template <size_t N>
const char* FirstRefusal(const Gate (&gates)[N], int pgm, int systemCategory, const CString& mpbVersion) {
    for (const Gate& gate : gates)
        if (Refuses(gate, pgm, systemCategory, mpbVersion)) return gate.message;
    return nullptr;
}
}  // namespace

const char* PageActivationRefusal(int pgm, int systemCategory, const CString& mpbVersion) {
    return FirstRefusal(kActivationGates, pgm, systemCategory, mpbVersion);
}

const char* PageApplyRefusal(int pgm, int systemCategory, const CString& mpbVersion) {
    return FirstRefusal(kApplyGates, pgm, systemCategory, mpbVersion);
}

const char* PageApplyNotice(int pgm, int systemCategory, const CString& mpbVersion) {
    if (PageApplyRefusal(pgm, systemCategory, mpbVersion)) return nullptr;
    return FirstRefusal(kApplyNotices, pgm, systemCategory, mpbVersion);
}
