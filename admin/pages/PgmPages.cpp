// The programming pages of the category sheets, one line per page, with the page's
// header included above:
//     {101, MakePgmPage<C101Page>},
// The sheet keeps the tab order of its category whatever the order here.
#include <vector>

#include "shell/PgmPageRegistry.h"

std::span<const PgmPageEntry> BuiltPgmPages() {
    static const std::vector<PgmPageEntry> pages = {
    };
    return pages;
}
