#include "PgmPageRegistry.h"

namespace {
ScopedPgmPages::Factory& StandIns() {
    static ScopedPgmPages::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<CPropertyPage> MakePageForPgm(int pgm) {
    if (StandIns())
        if (auto page = StandIns()(pgm)) return page;
    for (const PgmPageEntry& entry : BuiltPgmPages())
        if (entry.pgm == pgm && entry.make) return entry.make();
    return nullptr;
}

ScopedPgmPages::ScopedPgmPages(Factory factory) : m_previous(std::move(StandIns())) {
    StandIns() = std::move(factory);
}

ScopedPgmPages::~ScopedPgmPages() { StandIns() = std::move(m_previous); }
