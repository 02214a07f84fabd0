// The pages of category 9 (Network), one block per page. They are laid out with the form
// family's template of the shell, so this file is not one of the template sets
// render-dialog draws on its own.
#include "PageTemplates.h"

#include "320Page.h"
#include "322Page.h"
#include "324Page.h"
#include "shell/FormPage.h"
#include "ui/DialogTemplate.h"

#include <vector>

using namespace platform;

namespace {
// PGM 321: the rows and the page's own controls in the order of the item's data.
DialogTemplate Page321() {
    using namespace dlg;
    auto row = [](size_t i) {
        const FormRow& r = k321Rows[i];
        return std::vector<ControlTemplate>{
            Label(r.label), r.coding == FieldCoding::Number ? Edit(r.id, ES_NUMBER | ES_AUTOHSCROLL).Size(50, 0)
                                                            : DropList(r.id).Size(70, 0)};
    };
    return {IDD_PGM321,
            "Networking Supplementary Attributes",
            0,
            0,
            Controls({row(0), row(1), row(2),
                      {Label("BLF Manager IP"), IPAddress(kBlfManagerIp)},
                      row(3),
                      {Label("Multicase IP Address"), IPAddress(kMulticastIp)},
                      {Label("Net Transfer Fault Recall Timer"), Edit(kRecallTimer, ES_NUMBER | ES_AUTOHSCROLL).Size(30, 0)},
                      {Stretch()}}),
            DS_CHILD_PAGE};
}

// PGM 322: the CO line range as the system reported it, then the rows.
DialogTemplate Page322() {
    using namespace dlg;
    DialogTemplate page = FormTemplate(IDD_PGM322, "Networking CO Line Attributes", k322Rows);
    const std::vector<ControlTemplate> range{
        Group("CO Line Range"), Row(), Label("From"), Value(k322RangeHeader.from).Size(30, 0), Label("To"),
        Value(k322RangeHeader.to).Size(30, 0), Stretch(), Button(k322RangeHeader.setting, "Setting"), End(), End()};
    page.controls.insert(page.controls.begin(), range.begin(), range.end());
    page.controls.push_back(Stretch());
    return page;
}
// PGM 324: the bin and its two buttons, then the bin's fields in two columns, the
// address part (a calling number or four addresses) beside the rest.
DialogTemplate Page324() {
    using namespace dlg;
    auto field = [](const char* label, ControlTemplate control) {
        return std::vector<ControlTemplate>{Label(label), std::move(control)};
    };
    std::vector<ControlTemplate> addresses{Group("CPN or IP Information"), Edit(kPlanCallingNumber, ES_AUTOHSCROLL)};
    const char* numbers[] = {"1.", "2.", "3.", "4."};
    for (int i = 0; i < 4; ++i) {
        addresses.insert(addresses.end(), {Row(), Label(numbers[i]), IPAddress(kPlanAddresses[i]), End()});
    }
    addresses.push_back(End());
    return {IDD_PGM324,
            "Network Numbering Plan Table",
            0,
            0,
            Controls({{Group("Select Bin Number"), Row(), DropList(kPlanBinList).Size(50, 0),
                       Button(kPlanSelectBin, "Select Bin Number"), Stretch(), Button(kPlanDelete, "Delete"), End(),
                       End(), Row(), Group("")},
                      field("Num Plan Code", Edit(kPlanCode, ES_AUTOHSCROLL)),
                      field("Net CO Group", DropList(kPlanNetCoGroup).Size(60, 0)),
                      field("System Usage", DropList(kPlanSystemUsage).Size(60, 0)),
                      field("Net CO Type", DropList(kPlanNetCoType).Size(60, 0)),
                      field("Alternate Dial Bin", Edit(kPlanAlternateDialBin, ES_NUMBER | ES_AUTOHSCROLL).Size(40, 0)),
                      field("Destination MPB IP", IPAddress(kPlanDestination)),
                      field("Digit Repeat", DropList(kPlanDigitRepeat).Size(80, 0)),
                      {End()},
                      addresses,
                      {End(), Stretch()}}),
            DS_CHILD_PAGE};
}
}  // namespace

void RegisterNetworkDialogTemplates() {
    using namespace dlg;
    RegisterDialogTemplate(FormTemplate(IDD_PGM320, "Networking Basic Attributes", k320Rows));
    RegisterDialogTemplate(Page321());
    RegisterDialogTemplate(Page322());
    RegisterDialogTemplate(Page324());
    RegisterDialogTemplate(FormTemplate(IDD_PGM323, "Centralized Attendant & VPN CO Group Assignment", k323Rows,
                                        {Label("CAS Prefix Code"), Edit(kCasPrefixCode, ES_AUTOHSCROLL), Stretch()}));
}
