// The pages of category 3 (CO Line Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

#include <tuple>
#include <utility>
#include <vector>

using namespace platform;

namespace {
// The CO line pages have no language texts of their own.
constexpr KeyedLabel kLabels[4] = {{IDC_STATIC, nullptr}, {IDC_STATIC, nullptr}, {IDC_STATIC, nullptr},
                                   {IDC_STATIC, nullptr}};
}  // namespace

// The service type page and its dialogs are written out control by control in a block, which
// limits the dlg names to that part. The three attribute pages need no controls of their own and
// come from the shared template.
void RegisterCoLineDialogTemplates() {
    {
        using namespace dlg;
        // The group is left open for the rows of the loop and closed after it.
        std::vector<ControlTemplate> types{Group("Set CO Line Service Type")};
        const std::pair<int, const char*> rows[] = {
            {IDC_SVC_NORMAL_CO, "Normal CO"}, {IDC_SVC_ANALOG_DID, "Analog DID"}, {IDC_SVC_ISDN_DID, "ISDN DID/MSN"},
            {IDC_SVC_TIE, "TIE"},             {IDC_SVC_DCO_DID, "DCO DID"},
        };
        // The radio button has no text, as the button beside it carries the name. That button's id
        // is worked out from the radio's: its distance from IDC_SVC_NORMAL_CO is added to
        // IDC_SVC_NORMAL_CO_SUB. A radio two above the first thus gets the button two above the
        // first, so both runs of ids must keep the same order and gaps.
        for (const auto& [radio, name] : rows)
            types.insert(types.end(), {Row(), Radio(radio, "", WS_DISABLED),
                                       Button(radio - IDC_SVC_NORMAL_CO + IDC_SVC_NORMAL_CO_SUB, name, WS_DISABLED)
                                           .Size(80, 0),
                                       Stretch(), End()});
        // Closes the group only after the last row, so that all the types share one box.
        types.push_back(End());
        RegisterDialogTemplate({IDD_PGM140, "CO Service Type", 0, 0,
                                Controls({{Group("CO Line Range"), Row(), Label("From"), Value(IDC_SVC_FROM), Label("To"),
                                           Value(IDC_SVC_TO), Stretch(), Button(IDC_SVC_SETTING, "Setting"), End(),
                                           End()},
                                          types,
                                          {Stretch()}}),
                                DS_CHILD_PAGE});
        // The line range heads each of the three dialogs below, which all take a copy of this
        // balanced piece.
        const auto range = std::vector<ControlTemplate>{Row(), Label("From"), Value(IDC_SUB_FROM), Label("To"),
                                                        Value(IDC_SUB_TO), Stretch(), End()};
        std::vector<ControlTemplate> periods;
        // Each row gives the period's caption, then its DISA list and its announcement list. The
        // two ids are plain ints, so swapping them would compile and put each list beside the
        // wrong label.
        const std::tuple<const char*, int, int> normal[] = {{"Day", IDC_DAY_DISA, IDC_DAY_ANNC},
                                                            {"Night", IDC_NIGHT_DISA, IDC_NIGHT_ANNC},
                                                            {"Weekend", IDC_WEEKEND_DISA, IDC_WEEKEND_ANNC}};
        // Each period becomes a closed group with both lists in one row, and the groups stack up
        // in the order of the table.
        for (const auto& [period, disa, annc] : normal)
            periods.insert(periods.end(), {Group(period), Row(), Label("DISA Service"), DropList(disa).Size(50, 0),
                                           Label("Voice ANNC"), DropList(annc).Size(50, 0), End(), End()});
        // Of the five service types, normal CO, analog DID and TIE get a dialog here, and each
        // caption names the type after the page it belongs to.
        RegisterDialogTemplate({IDD_NORMAL_CO, "CO Service Type->Normal CO", 0, 0, Controls({range, periods, OkCancel()})});
        RegisterDialogTemplate({IDD_ANALOG_DID, "CO Service Type->ANALOG DID", 0, 0,
                                Controls({range,
                                          {Row(), Label("Signal Type"), DropList(IDC_DID_SIGNAL).Size(100, 0), End(),
                                           Row(), Label("VMIB Message"), Edit(IDC_DID_VMIB, ES_AUTOHSCROLL).Size(40, 0),
                                           Stretch(), End()},
                                          OkCancel()})});
        RegisterDialogTemplate({IDD_TIE_LINE, "CO Service Type->TIE", 0, 0,
                                Controls({range,
                                          {Row(), Label("TIE Line Type"), DropList(IDC_TIE_TYPE).Size(60, 0), Stretch(),
                                           End()},
                                          OkCancel()})});
    }
    // The three attribute pages pass the same empty labels and the same range caption; only the id
    // and the title tell their templates apart.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM141, "CO Line Attribute l", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM142, "CO Line Attribute ll", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM143, "ISDN CO Line Attribute", kLabels, "CO Line Range"));
}
