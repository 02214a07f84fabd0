#pragma once
// The page classes the category sheets build, by PGM number, with the templates each
// needs. Each page is added to the table in admin/pages/PgmPages.cpp with one line; a
// PGM without a line has no page yet and is left out of its sheet.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "ProgrammingPage.h"
#include "ui/PropertyPage.h"

// A new page; it is both a property page and a programming page.
using PgmPageFactory = std::unique_ptr<CPropertyPage> (*)();

template <class Page>
    requires std::derived_from<Page, CPropertyPage> && std::derived_from<Page, ProgrammingPage>
std::unique_ptr<CPropertyPage> MakePgmPage() {
    return std::make_unique<Page>();
}

struct PgmPageEntry {
    int pgm;
    PgmPageFactory make;
    // Registers the page's templates (its category's, which stand beside its pages).
    void (*registerTemplates)() = nullptr;
};

// The pages built so far.
std::span<const PgmPageEntry> BuiltPgmPages();

// Makes the page of a PGM, its templates registered first; null when there is none.
std::unique_ptr<CPropertyPage> MakePageForPgm(int pgm);
// Whether the PGM has a page to show (built, or a stand-in's).
bool HasPageForPgm(int pgm);
// Registers the templates of every built page (for pages made outside a category sheet).
void RegisterPgmPageTemplates();

// For tests: stand-in pages in place of (or beside) the built ones while it lives.
class ScopedPgmPages {
public:
    using Factory = std::function<std::unique_ptr<CPropertyPage>(int pgm)>;
    // The factory is asked for every PGM; a null result falls back to the built page.
    // The PGMs in without get no page at all, as if none were built.
    explicit ScopedPgmPages(Factory factory, std::vector<int> without = {});
    ~ScopedPgmPages();
    ScopedPgmPages(const ScopedPgmPages&) = delete;
    ScopedPgmPages& operator=(const ScopedPgmPages&) = delete;

private:
    Factory m_previous;
    std::vector<int> m_previousWithout;
};
