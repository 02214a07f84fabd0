// The pages of category 8 (Hotel), one block per page. The per-room pages are laid out
// from their rows, so this file needs the shell, and render-dialog, which takes the
// *DialogTemplates.cpp files alone, does not draw it.
#include "PageTemplates.h"

#include <vector>

#include "300Page.h"
#include "301Page.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
// PGM 300: the five attribute lists in their group boxes, two by two, then the payment
// bin with its method.
DialogTemplate Page300() {
    using namespace dlg;
    std::vector<ControlTemplate> controls;
    for (size_t i = 0; i < k300Attributes.size(); ++i) {
        if (i % 2 == 0) controls.push_back(Row());
        const HotelAttribute& a = k300Attributes[i];
        for (ControlTemplate c : {Group(a.group), Combo(a.id).Size(110, 0), End()}) controls.push_back(std::move(c));
        if (i % 2 == 1 || i + 1 == k300Attributes.size()) controls.insert(controls.end(), {Stretch(), End()});
    }
    for (ControlTemplate c : {Group("Method of Payment"), Row(), Label("Select Bin "), DropList(kBinList).Size(40, 0),
                              Button(kSelectBin, "Select"), Stretch(), Label("Payment Method"),
                              Edit(kPaymentMethod, ES_AUTOHSCROLL).Size(60, 0), End(), End(), Stretch()})
        controls.push_back(std::move(c));
    return {IDD_PGM300, "Hotel Attributes Setting", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// A per-room page: its range group, then each row's list in its group box, side by
// side, and what follows them.
DialogTemplate RoomPage(UINT id, std::string caption, const char* rangeGroup, const RangeHeader& header,
                        std::span<const FormRow> rows, std::vector<ControlTemplate> after = {}) {
    using namespace dlg;
    std::vector<ControlTemplate> controls{Group(rangeGroup), Row(), Label("From"), Value(header.from).Size(30, 0),
                                          Label("To"), Value(header.to).Size(30, 0), Stretch(),
                                          Button(header.setting, "Setting"), End(), End(), Row()};
    for (const FormRow& row : rows)
        for (ControlTemplate c : {Group(row.label), DropList(row.id).Size(90, 0), End()}) controls.push_back(std::move(c));
    for (ControlTemplate& c : after) controls.push_back(std::move(c));
    controls.insert(controls.end(), {Stretch(), End(), Stretch()});
    return {id, std::move(caption), 0, 0, std::move(controls), DS_CHILD_PAGE};
}
}  // namespace

void RegisterHotelDialogTemplates() {
    using namespace dlg;
    RegisterDialogTemplate(Page300());
    RegisterDialogTemplate(RoomPage(IDD_PGM301, "Hotel Room Attribute", "Range", k301RangeHeader, k301Rows));
    RegisterDialogTemplate(RoomPage(IDD_PGM302, "Hotel Service Station", "Range", k301RangeHeader, k302Rows,
                                    {Group("Service Station's Name"),
                                     Edit(kServiceStationName, ES_AUTOHSCROLL).Size(90, 0), End()}));
    RegisterDialogTemplate(RoomPage(IDD_PGM303, "Class of Room Rate", "Station Range", k303RangeHeader, k303Rows));
}
