#include "PgmPageRegistry.h"

#include <algorithm>

namespace {
ScopedPgmPages::Factory& StandIns() {
    static ScopedPgmPages::Factory factory;
    return factory;
}
std::vector<int>& Without() {
    static std::vector<int> pgms;
    return pgms;
}
}  // namespace

std::unique_ptr<CPropertyPage> MakePageForPgm(int pgm) {
    if (std::ranges::find(Without(), pgm) != Without().end()) return nullptr;
    if (StandIns())
        if (auto page = StandIns()(pgm)) return page;
    for (const PgmPageEntry& entry : BuiltPgmPages()) {
        // A row with a null make is passed over, so a later row with the same number can still
        // serve.
        if (entry.pgm != pgm || !entry.make) continue;
        if (entry.registerTemplates) entry.registerTemplates();
        return entry.make();
    }
    return nullptr;
}

bool HasPageForPgm(int pgm) {
    if (std::ranges::find(Without(), pgm) != Without().end()) return false;
    // The factory can only be asked by having it make a page, which is destroyed again here.
    if (StandIns() && StandIns()(pgm)) return true;
    return std::ranges::any_of(BuiltPgmPages(), [pgm](const PgmPageEntry& entry) { return entry.pgm == pgm && entry.make; });
}

void RegisterPgmPageTemplates() {
    // Rows may share a registration function; each distinct one runs once per call.
    std::vector<void (*)()> registered;
    for (const PgmPageEntry& entry : BuiltPgmPages()) {
        if (!entry.registerTemplates || std::ranges::find(registered, entry.registerTemplates) != registered.end())
            continue;
        entry.registerTemplates();
        registered.push_back(entry.registerTemplates);
    }
}

ScopedPgmPages::ScopedPgmPages(Factory factory, std::vector<int> without)
    : m_previous(std::move(StandIns())), m_previousWithout(std::move(Without())) {
    StandIns() = std::move(factory);
    Without() = std::move(without);
}

ScopedPgmPages::~ScopedPgmPages() {
    StandIns() = std::move(m_previous);
    Without() = std::move(m_previousWithout);
}
