// The pages of category 8 (Hotel), one block per page. The per-room pages are laid out
// from their rows, so this file needs the shell, and render-dialog, which takes the
// *DialogTemplates.cpp files alone, does not draw it.
#include "PageTemplates.h"

#include <vector>

#include "300Page.h"
#include "301Page.h"
#include "304Page.h"
#include "307Page.h"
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
// A billing table page: its bin list with the select and delete buttons, then its
// fields, each a label beside its control, in a box of their own.
DialogTemplate BinPage(UINT id, std::string caption, const HotelBins& bins, const char* binGroup,
                       std::vector<ControlTemplate> fields, std::vector<ControlTemplate> after = {}) {
    using namespace dlg;
    std::vector<ControlTemplate> controls{Group(binGroup), Row(), DropList(bins.list).Size(50, 0),
                                          Button(bins.select, bins.selectText), Stretch(),
                                          Button(bins.remove, "Delete"), End(), End(), Group("")};
    for (ControlTemplate& c : fields) controls.push_back(std::move(c));
    controls.push_back(End());
    for (ControlTemplate& c : after) controls.push_back(std::move(c));
    controls.push_back(Stretch());
    return {id, std::move(caption), 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// PGM 304: the cost and name of the room type, then its six part-time bins side by side.
DialogTemplate Page304() {
    using namespace dlg;
    std::vector<ControlTemplate> partTime{Group("Part Time Bin"), Row()};
    const char* numbers[] = {"1.", "2.", "3.", "4.", "5.", "6."};
    for (size_t i = 0; i < kPartTimeBins.size(); ++i)
        for (ControlTemplate c : {Label(numbers[i]), Edit(kPartTimeBins[i], ES_NUMBER).Size(20, 0)})
            partTime.push_back(std::move(c));
    partTime.insert(partTime.end(), {Stretch(), End(), End()});
    return BinPage(IDD_PGM304, "Attributes of Room Rate", k304Bins, "Class of Room",
                   {Label("Cost Of Room Type"), Edit(kRoomCost, ES_AUTOHSCROLL).Size(60, 0), Label("Name of Room Type"),
                    Edit(kRoomName, ES_AUTOHSCROLL).Size(60, 0)},
                   std::move(partTime));
}

// PGM 307: per tax bin its whole part and hundredths side by side, a point between them.
DialogTemplate Page307() {
    using namespace dlg;
    std::vector<ControlTemplate> controls;
    for (int bin = 0; bin < kTaxRateBins; ++bin) {
        const int whole = kFirstTaxRate + 2 * bin;
        for (ControlTemplate c : {Group("Tax Rate for Bin Number : " + std::to_string(bin)), Row(),
                                  Edit(whole, ES_NUMBER).Size(30, 0), Label("."), Edit(whole + 1, ES_NUMBER).Size(30, 0),
                                  Label("%"), Stretch(), End(), End()})
            controls.push_back(std::move(c));
    }
    controls.push_back(Label("If you want to delete tax rate, fill zero and press [Apply] button."));
    controls.push_back(Stretch());
    return {IDD_PGM307, "TAX Rate", 0, 0, std::move(controls), DS_CHILD_PAGE};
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
    RegisterDialogTemplate(Page304());
    RegisterDialogTemplate(BinPage(IDD_PGM305, "Attribute of Call Charge Rate", k305Bins, "Bin No.",
                                   {Label("Percent of Call Charge"), Edit(kCallChargePercent, ES_NUMBER).Size(40, 0),
                                    Label("Room Type Related Part Time Bins"),
                                    Edit(kCallChargePartTime, ES_AUTOHSCROLL).Size(60, 0)}));
    RegisterDialogTemplate(BinPage(IDD_PGM306, "Bar Product Names", k306Bins, "Bin No.",
                                   {Label("Bin no. of Tax"), DropList(kProductTaxBin).Size(40, 0),
                                    Label("Bar Product Name"), Edit(kProductName, ES_AUTOHSCROLL).Size(90, 0)}));
    RegisterDialogTemplate(Page307());
    RegisterDialogTemplate(BinPage(IDD_PGM308, "Fee for Part Time", k308Bins, "Bin No.",
                                   {Label("Start of Part Time"), DropList(kPartTimeStart).Size(70, 0),
                                    Label("End of Part Time"), DropList(kPartTimeEnd).Size(70, 0),
                                    Label("Bin no..of Tax"), Edit(kPartTimeTaxBin, ES_NUMBER).Size(40, 0)}));
}
