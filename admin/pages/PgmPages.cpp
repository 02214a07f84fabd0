// The programming pages of the category sheets, one line per page, with the page's
// header included above:
//     {101, MakePgmPage<C101Page>},
// The sheet keeps the tab order of its category whatever the order here.
#include <vector>

#include "100Page.h"
#include "101Page.h"
#include "102Page.h"
#include "103Page.h"
#include "104Page.h"
#include "105Page.h"
#include "106Page.h"
#include "108Page.h"
#include "155Page.h"
#include "110Page.h"
#include "111Page.h"
#include "115Page.h"
#include "116Page.h"
#include "120Page.h"
#include "121Page.h"
#include "122Page.h"
#include "123Page.h"
#include "125Page.h"
#include "130Page.h"
#include "140Page.h"
#include "141Page.h"
#include "144Page.h"
#include "146Page.h"
#include "160Page.h"
#include "161Page.h"
#include "162Page.h"
#include "163Page.h"
#include "166Page.h"
#include "167Page.h"
#include "shell/PgmPageRegistry.h"

std::span<const PgmPageEntry> BuiltPgmPages() {
    static const std::vector<PgmPageEntry> pages = {
        {100, MakePgmPage<C100Page>},
        {101, MakePgmPage<C101Page>},
        {102, MakePgmPage<C102Page>},
        {103, MakePgmPage<C103Page>},
        {104, MakePgmPage<C104Page>},
        {105, MakePgmPage<C105Page>},
        {106, MakePgmPage<C106Page>},
        {107, MakePgmPage<C107Page>},
        {108, MakePgmPage<C108Page>},
        {109, MakePgmPage<C109Page>},
        {155, MakePgmPage<C155Page>},
        {110, MakePgmPage<C110Page>},
        {111, MakePgmPage<C111Page>},
        {112, MakePgmPage<C112Page>},
        {113, MakePgmPage<C113Page>},
        {114, MakePgmPage<C114Page>},
        {115, MakePgmPage<C115Page>},
        {116, MakePgmPage<C116Page>},
        {117, MakePgmPage<C117Page>},
        {118, MakePgmPage<C118Page>},
        {119, MakePgmPage<C119Page>},
        {120, MakePgmPage<C120Page>},
        {121, MakePgmPage<C121Page>},
        {122, MakePgmPage<C122Page>},
        {123, MakePgmPage<C123Page>},
        {124, MakePgmPage<C124Page>},
        {125, MakePgmPage<C125Page>},
        {130, MakePgmPage<C130Page>},
        {131, MakePgmPage<C131Page>},
        {140, MakePgmPage<C140Page>},
        {141, MakePgmPage<C141Page>},
        {142, MakePgmPage<C142Page>},
        {143, MakePgmPage<C143Page>},
        {144, MakePgmPage<C144Page>},
        {145, MakePgmPage<C145Page>},
        {146, MakePgmPage<C146Page>},
        {147, MakePgmPage<C147Page>},
        {149, MakePgmPage<C149Page>},
        {160, MakePgmPage<C160Page>},
        {161, MakePgmPage<C161Page>},
        {162, MakePgmPage<C162Page>},
        {163, MakePgmPage<C163Page>},
        {166, MakePgmPage<C166Page>},
        {167, MakePgmPage<C167Page>},
    };
    return pages;
}
