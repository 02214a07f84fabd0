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
#include "164Page.h"
#include "165Page.h"
#include "166Page.h"
#include "167Page.h"
#include "168Page.h"
#include "169Page.h"
#include "170Page.h"
#include "171Page.h"
#include "172Page.h"
#include "173Page.h"
#include "174Page.h"
#include "175Page.h"
#include "176Page.h"
#include "177Page.h"
#include "178Page.h"
#include "179Page.h"
#include "180Page.h"
#include "185Page.h"
#include "186Page.h"
#include "190Page.h"
#include "191Page.h"
#include "200Page.h"
#include "201Page.h"
#include "202Page.h"
#include "220Page.h"
#include "221Page.h"
#include "223Page.h"
#include "224Page.h"
#include "227Page.h"
#include "228Page.h"
#include "229Page.h"
#include "230Page.h"
#include "231Page.h"
#include "232Page.h"
#include "233Page.h"
#include "234Page.h"
#include "235Page.h"
#include "300Page.h"
#include "301Page.h"
#include "304Page.h"
#include "307Page.h"
#include "320Page.h"
#include "322Page.h"
#include "324Page.h"
#include "340Page.h"
#include "400Page.h"
#include "412Page.h"
#include "420Page.h"
#include "450Page.h"
#include "451Page.h"
#include "PageTemplates.h"
#include "shell/PgmPageRegistry.h"

// Joins each PGM number to the two things needed to show its page: a factory for the page class
// and the function that registers the dialog templates the page is built from. The table stores
// both without calling them, so asking for it creates no page and registers no template. The page
// registry calls the registration function first and the factory second, because a page needs its
// template in place when it is made. Pages of one category share one function, so registering for
// PGM 100 also brings in the templates of PGM 101 to 109 and 155.
std::span<const PgmPageEntry> BuiltPgmPages() {
    // Static, so the vector is built on the first call, once even if threads race, and lives until
    // the program ends; a plain local would leave the returned span dangling. A new row needs its
    // class declared by a header above. Some classes, such as those of 107, 109, 321 and 423, have
    // no header named after them in that list and arrive with another page's, so an include that
    // looks spare may still be needed. The registration functions share one signature, so a row
    // naming the wrong category's function still compiles, and the page's own template then goes
    // unregistered by it.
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
        {164, MakePgmPage<C164Page>, RegisterSystemBaseDialogTemplates},
        {165, MakePgmPage<C165Page>, RegisterSystemBaseDialogTemplates},
        {166, MakePgmPage<C166Page>, RegisterSystemBaseDialogTemplates},
        {167, MakePgmPage<C167Page>, RegisterSystemBaseDialogTemplates},
        {168, MakePgmPage<C168Page>, RegisterSystemBaseDialogTemplates},
        {169, MakePgmPage<C169Page>, RegisterSystemBaseDialogTemplates},
        {170, MakePgmPage<C170Page>, RegisterSystemBaseDialogTemplates},
        {171, MakePgmPage<C171Page>, RegisterSystemBaseDialogTemplates},
        {172, MakePgmPage<C172Page>, RegisterSystemBaseDialogTemplates},
        {173, MakePgmPage<C173Page>, RegisterSystemBaseDialogTemplates},
        {174, MakePgmPage<C174Page>, RegisterSystemBaseDialogTemplates},
        {175, MakePgmPage<C175Page>, RegisterSystemBaseDialogTemplates},
        {176, MakePgmPage<C176Page>, RegisterSystemBaseDialogTemplates},
        {177, MakePgmPage<C177Page>, RegisterSystemBaseDialogTemplates},
        {178, MakePgmPage<C178Page>, RegisterSystemBaseDialogTemplates},
        {179, MakePgmPage<C179Page>, RegisterSystemBaseDialogTemplates},
        {180, MakePgmPage<C180Page>, RegisterSystemBaseDialogTemplates},
        {181, MakePgmPage<C181Page>, RegisterSystemBaseDialogTemplates},
        {182, MakePgmPage<C182Page>, RegisterSystemBaseDialogTemplates},
        {185, MakePgmPage<C185Page>, RegisterSystemBaseDialogTemplates},
        {186, MakePgmPage<C186Page>, RegisterSystemBaseDialogTemplates},
        {187, MakePgmPage<C187Page>, RegisterSystemBaseDialogTemplates},
        {190, MakePgmPage<C190Page>, RegisterStationGroupDialogTemplates},
        {191, MakePgmPage<C191Page>, RegisterStationGroupDialogTemplates},
        {200, MakePgmPage<C200Page>, RegisterIsdnDialogTemplates},
        {201, MakePgmPage<C201Page>, RegisterIsdnDialogTemplates},
        {202, MakePgmPage<C202Page>, RegisterIsdnDialogTemplates},
        {220, MakePgmPage<C220Page>, RegisterTablesDialogTemplates},
        {221, MakePgmPage<C221Page>, RegisterTablesDialogTemplates},
        {222, MakePgmPage<C222Page>, RegisterTablesDialogTemplates},
        {223, MakePgmPage<C223Page>, RegisterTablesDialogTemplates},
        {224, MakePgmPage<C224Page>, RegisterTablesDialogTemplates},
        {225, MakePgmPage<C225Page>, RegisterTablesDialogTemplates},
        {226, MakePgmPage<C226Page>, RegisterTablesDialogTemplates},
        {227, MakePgmPage<C227Page>, RegisterTablesDialogTemplates},
        {228, MakePgmPage<C228Page>, RegisterTablesDialogTemplates},
        {229, MakePgmPage<C229Page>, RegisterTablesDialogTemplates},
        {230, MakePgmPage<C230Page>, RegisterTablesDialogTemplates},
        {231, MakePgmPage<C231Page>, RegisterTablesDialogTemplates},
        {232, MakePgmPage<C232Page>, RegisterTablesDialogTemplates},
        {233, MakePgmPage<C233Page>, RegisterTablesDialogTemplates},
        {234, MakePgmPage<C234Page>, RegisterTablesDialogTemplates},
        {235, MakePgmPage<C235Page>, RegisterTablesDialogTemplates},
        {300, MakePgmPage<C300Page>, RegisterHotelDialogTemplates},
        {301, MakePgmPage<C301Page>, RegisterHotelDialogTemplates},
        {302, MakePgmPage<C302Page>, RegisterHotelDialogTemplates},
        {303, MakePgmPage<C303Page>, RegisterHotelDialogTemplates},
        {304, MakePgmPage<C304Page>, RegisterHotelDialogTemplates},
        {305, MakePgmPage<C305Page>, RegisterHotelDialogTemplates},
        {306, MakePgmPage<C306Page>, RegisterHotelDialogTemplates},
        {307, MakePgmPage<C307Page>, RegisterHotelDialogTemplates},
        {308, MakePgmPage<C308Page>, RegisterHotelDialogTemplates},
        {320, MakePgmPage<C320Page>, RegisterNetworkDialogTemplates},
        {321, MakePgmPage<C321Page>, RegisterNetworkDialogTemplates},
        {322, MakePgmPage<C322Page>, RegisterNetworkDialogTemplates},
        {323, MakePgmPage<C323Page>, RegisterNetworkDialogTemplates},
        {324, MakePgmPage<C324Page>, RegisterNetworkDialogTemplates},
        {340, MakePgmPage<C340Page>, RegisterVoipDialogTemplates},
        {400, MakePgmPage<C400Page>, RegisterNationSpecificDialogTemplates},
        {401, MakePgmPage<C401Page>, RegisterNationSpecificDialogTemplates},
        {402, MakePgmPage<C402Page>, RegisterNationSpecificDialogTemplates},
        {403, MakePgmPage<C403Page>, RegisterNationSpecificDialogTemplates},
        {404, MakePgmPage<C404Page>, RegisterNationSpecificDialogTemplates},
        {405, MakePgmPage<C405Page>, RegisterNationSpecificDialogTemplates},
        {406, MakePgmPage<C406Page>, RegisterNationSpecificDialogTemplates},
        {407, MakePgmPage<C407Page>, RegisterNationSpecificDialogTemplates},
        {408, MakePgmPage<C408Page>, RegisterNationSpecificDialogTemplates},
        {409, MakePgmPage<C409Page>, RegisterNationSpecificDialogTemplates},
        {410, MakePgmPage<C410Page>, RegisterNationSpecificDialogTemplates},
        {411, MakePgmPage<C411Page>, RegisterNationSpecificDialogTemplates},
        {412, MakePgmPage<C412Page>, RegisterNationSpecificDialogTemplates},
        {420, MakePgmPage<C420Page>, RegisterNationSpecificDialogTemplates},
        {421, MakePgmPage<C421Page>, RegisterNationSpecificDialogTemplates},
        {422, MakePgmPage<C422Page>, RegisterNationSpecificDialogTemplates},
        {423, MakePgmPage<C423Page>, RegisterNationSpecificDialogTemplates},
        {450, MakePgmPage<C450Page>, RegisterMaintenanceDialogTemplates},
        {451, MakePgmPage<C451Page>, RegisterMaintenanceDialogTemplates},
    };
    // The vector converts to a span, which is only a pointer and a count: no rows are copied, and
    // every call returns a view of the same storage. The view stays valid because the vector is
    // const and so can never grow and move its rows. Callers see the rows as const and must not
    // try to sort or extend the table through the span; a caller that wants another order has to
    // work on its own copy. The order seen here is the order written above, where 155 follows 109
    // because it belongs to category 1.
    return pages;
}
