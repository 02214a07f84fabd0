// The programming pages of the category sheets, one line per page, with the page's
// header included above:
//     {101, MakePgmPage<C101Page>},
// The sheet keeps the tab order of its category whatever the order here.
#include <vector>

#include "101Page.h"
#include "102Page.h"
#include "103Page.h"
#include "111Page.h"
#include "shell/PgmPageRegistry.h"

std::span<const PgmPageEntry> BuiltPgmPages() {
    static const std::vector<PgmPageEntry> pages = {
        {101, MakePgmPage<C101Page>},
        {102, MakePgmPage<C102Page>},
        {103, MakePgmPage<C103Page>},
        {111, MakePgmPage<C111Page>},
        {112, MakePgmPage<C112Page>},
        {113, MakePgmPage<C113Page>},
        {114, MakePgmPage<C114Page>},
    };
    return pages;
}
