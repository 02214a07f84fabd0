// The programming pages of the category sheets, one line per page, with the page's
// header included above: the page and the function that registers its templates (its
// category's, in the category's *Templates.cpp beside the pages):
//     {101, MakePgmPage<C101Page>, RegisterPreProgrammedDialogTemplates},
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
#include "200Page.h"
#include "201Page.h"
#include "202Page.h"
#include "220Page.h"
#include "221Page.h"
#include "223Page.h"
#include "PageTemplates.h"
#include "shell/PgmPageRegistry.h"

std::span<const PgmPageEntry> BuiltPgmPages() {
    static const std::vector<PgmPageEntry> pages = {
        {100, MakePgmPage<C100Page>, RegisterPreProgrammedDialogTemplates},
        {101, MakePgmPage<C101Page>, RegisterPreProgrammedDialogTemplates},
        {102, MakePgmPage<C102Page>, RegisterPreProgrammedDialogTemplates},
        {103, MakePgmPage<C103Page>, RegisterPreProgrammedDialogTemplates},
        {104, MakePgmPage<C104Page>, RegisterPreProgrammedDialogTemplates},
        {105, MakePgmPage<C105Page>, RegisterPreProgrammedDialogTemplates},
        {106, MakePgmPage<C106Page>, RegisterPreProgrammedDialogTemplates},
        {107, MakePgmPage<C107Page>, RegisterPreProgrammedDialogTemplates},
        {108, MakePgmPage<C108Page>, RegisterPreProgrammedDialogTemplates},
        {109, MakePgmPage<C109Page>, RegisterPreProgrammedDialogTemplates},
        {155, MakePgmPage<C155Page>, RegisterPreProgrammedDialogTemplates},
        {110, MakePgmPage<C110Page>, RegisterStationDialogTemplates},
        {111, MakePgmPage<C111Page>, RegisterStationDialogTemplates},
        {112, MakePgmPage<C112Page>, RegisterStationDialogTemplates},
        {113, MakePgmPage<C113Page>, RegisterStationDialogTemplates},
        {114, MakePgmPage<C114Page>, RegisterStationDialogTemplates},
        {115, MakePgmPage<C115Page>, RegisterStationDialogTemplates},
        {116, MakePgmPage<C116Page>, RegisterStationDialogTemplates},
        {117, MakePgmPage<C117Page>, RegisterStationDialogTemplates},
        {118, MakePgmPage<C118Page>, RegisterStationDialogTemplates},
        {119, MakePgmPage<C119Page>, RegisterStationDialogTemplates},
        {120, MakePgmPage<C120Page>, RegisterStationDialogTemplates},
        {121, MakePgmPage<C121Page>, RegisterStationDialogTemplates},
        {122, MakePgmPage<C122Page>, RegisterStationDialogTemplates},
        {123, MakePgmPage<C123Page>, RegisterStationDialogTemplates},
        {124, MakePgmPage<C124Page>, RegisterStationDialogTemplates},
        {125, MakePgmPage<C125Page>, RegisterStationDialogTemplates},
        {130, MakePgmPage<C130Page>, RegisterStationDialogTemplates},
        {131, MakePgmPage<C131Page>, RegisterStationDialogTemplates},
        {140, MakePgmPage<C140Page>, RegisterCoLineDialogTemplates},
        {141, MakePgmPage<C141Page>, RegisterCoLineDialogTemplates},
        {142, MakePgmPage<C142Page>, RegisterCoLineDialogTemplates},
        {143, MakePgmPage<C143Page>, RegisterCoLineDialogTemplates},
        {144, MakePgmPage<C144Page>, RegisterCoLineDialogTemplates},
        {145, MakePgmPage<C145Page>, RegisterCoLineDialogTemplates},
        {146, MakePgmPage<C146Page>, RegisterCoLineDialogTemplates},
        {147, MakePgmPage<C147Page>, RegisterCoLineDialogTemplates},
        {149, MakePgmPage<C149Page>, RegisterCoLineDialogTemplates},
        {160, MakePgmPage<C160Page>, RegisterSystemBaseDialogTemplates},
        {161, MakePgmPage<C161Page>, RegisterSystemBaseDialogTemplates},
        {162, MakePgmPage<C162Page>, RegisterSystemBaseDialogTemplates},
        {163, MakePgmPage<C163Page>, RegisterSystemBaseDialogTemplates},
        {166, MakePgmPage<C166Page>, RegisterSystemBaseDialogTemplates},
        {167, MakePgmPage<C167Page>, RegisterSystemBaseDialogTemplates},
        {200, MakePgmPage<C200Page>, RegisterIsdnDialogTemplates},
        {201, MakePgmPage<C201Page>, RegisterIsdnDialogTemplates},
        {202, MakePgmPage<C202Page>, RegisterIsdnDialogTemplates},
        {220, MakePgmPage<C220Page>, RegisterTablesDialogTemplates},
        {221, MakePgmPage<C221Page>, RegisterTablesDialogTemplates},
        {222, MakePgmPage<C222Page>, RegisterTablesDialogTemplates},
        {223, MakePgmPage<C223Page>, RegisterTablesDialogTemplates},
    };
    return pages;
}
