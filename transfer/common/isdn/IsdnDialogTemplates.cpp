// The ISDN settings dialog and the warning before values other than the defaults are
// taken; both tools have them, captions after the tool.
#include "IsdnDialogIds.h"
#include "ui/DialogTemplate.h"

#include <iterator>

using namespace platform;
using namespace platform::dlg;

namespace {
// In the order of the lists' ids.
const char* const kPhaseNames[] = {"Line connection", "Negotiation",        "Checksum",
                                              "Data transfer",   "Line disconnection", "Others"};

// Six rows of a name, a list and its unit.
std::vector<ControlTemplate> PhaseRows(const char* title, int firstId, const char* unit) {
    std::vector<ControlTemplate> rows = {Group(title)};
    for (int phase = 0; phase < int(std::size(kPhaseNames)); ++phase) {
        rows.insert(rows.end(), {Label(kPhaseNames[phase]), Row(), DropList(firstId + phase).Size(30, 0),
                                 Label(unit), End()});
    }
    rows.push_back(End());
    return rows;
}
}  // namespace

void RegisterIsdnDialogTemplates() {
    RegisterDialogTemplate(
        {IDD_ISDN_TIMING, " ISDN Settings", 0, 0,
         Controls({{Row()},
                   PhaseRows("Waiting time ( 1 ~ 60 )", IDC_WAIT_FIRST, "Sec."),
                   PhaseRows("Retry count ( 0 ~ 10 )", IDC_RETRY_FIRST, "times"),
                   {End(), Group("Trace data contents"), Radio(IDC_TRACE_ALL_DETAILS, "Print all the details", WS_GROUP),
                    Radio(IDC_TRACE_SHORT, "Print all in a short form"), Radio(IDC_TRACE_MINIMUM, "Print minimum"),
                    End()},
                   {DefButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"), Button(IDC_SET_DEFAULTS, "&Set defaults")}})});
    RegisterDialogTemplate({IDD_DEFAULTS_WARNING, "", 0, 0,
                            {Label("!! Warning !!", IDC_STATIC, SS_CENTER),
                             Label(" The change of default values might cause"),
                             Label("serious problems to the remote system."),
                             Label("Do you want to change the default values?"), Button(IDOK, "&Yes"),
                             DefButton(IDCANCEL, "&No")}});
}
VARO_TEMPLATE_SET("transfer-isdn", RegisterIsdnDialogTemplates);
