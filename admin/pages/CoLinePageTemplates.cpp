// The pages of category 3 (CO Line Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "PageTemplates.h"

#include "144Page.h"
#include "146Page.h"
#include "CoLineIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace platform;

namespace {
// The CO line pages have no language texts of their own.
constexpr KeyedLabel kLabels[4] = {{IDC_STATIC, nullptr}, {IDC_STATIC, nullptr}, {IDC_STATIC, nullptr},
                                   {IDC_STATIC, nullptr}};

// The CO line range group of PGM 146 to 149: From and To as the system reported them.
std::vector<ControlTemplate> CoLineRangeGroup(const RangeHeader& header) {
    using namespace dlg;
    // Group and Row open a container and End closes the innermost open one, so the two Ends close
    // the row, then the group. The list is balanced, which lets a caller append more controls
    // without nesting them in this group.
    return {Group("CO Line Range"), Row(), Label("From"), Value(header.from).Size(30, 0), Label("To"),
            Value(header.to).Size(30, 0), Stretch(), Button(header.setting, "Setting"), End(), End()};
}

// A drop-down list in its group box.
std::vector<ControlTemplate> ListGroup(const char* group, int id) {
    using namespace dlg;
    return {Group(group), DropList(id).Size(90, 0), End()};
}

// Builds its range group itself from the kRing ids, so a change to CoLineRangeGroup does not reach
// this page.
DialogTemplate Page144() {
    using namespace dlg;
    std::vector<ControlTemplate> controls{Group("CO Line Range"), Row(), Label("From"), Value(kRingFrom).Size(30, 0),
                                          Label("To"), Value(kRingTo).Size(30, 0), Stretch(),
                                          Button(kRingSetting, "Setting"), End(), End(),
                                          Group("CO Ring Assignment"), Row()};
    // The mode buttons wait for a range.
    for (int mode = 0; mode < kRingModes; ++mode)
        controls.push_back(Button(kRingModeButtons[mode], kRingModeNames[mode], WS_DISABLED));
    // The Ends close the button row and the group that were opened before the loop; the Stretch
    // then stands at page level.
    controls.insert(controls.end(), {End(), End(), Stretch()});
    return {IDD_PGM144, "CO Ring Assignment", 0, 0, controls, DS_CHILD_PAGE};
}

// Both station edits start disabled, which leaves the delay list as the one field open to input
// until other code enables them.
DialogTemplate CoRingAssignDialog() {
    using namespace dlg;
    return {IDD_CO_RING_ASSIGN, "CO Ring Assignment", 0, 0,
            Controls({{Group("Station Range Delay"), Row(), Label("From"),
                       Edit(kRingStationFrom, WS_DISABLED).Size(40, 0), Label("To"),
                       Edit(kRingStationTo, WS_DISABLED).Size(40, 0), End(), Row(), Label("Delay"), Stretch(),
                       DropList(kRingDelayList).Size(80, 0), End(), End()},
                      OkCancel("Ok", "Cancel")})};
}

DialogTemplate Page145() {
    using namespace dlg;
    // Placed by hand: four lists side by side keep to the width of the category window
    // only at their own size.
    std::vector<ControlTemplate> controls{Group("Select CO Line").At(7, 4, 120, 34),
                                          DropList(kDisplayCoLine).At(15, 17, 100, 14)};
    // The names and the list ids are read by the same mode index, so both arrays need kRingModes
    // entries in the same order. PGM 144 labels its buttons from the same names.
    for (int mode = 0; mode < kRingModes; ++mode) {
        // Boxes 90 wide at a step of 96 leave a gap of 6: modes 0 to 3 start at 7, 103, 199 and
        // 295.
        const int x = 7 + mode * 96;
        controls.push_back(Group(kRingModeNames[mode]).At(x, 42, 90, 130));
        // The list sits 5 in from either side of its box (5 + 80 + 5 = 90) and ends at 54 + 112 =
        // 166, above the box's bottom edge at 172.
        controls.push_back(List(kDisplayLists[mode], LVS_SINGLESEL | LVS_SHOWSELALWAYS).At(x + 5, 54, 80, 112));
    }
    // The size follows from the positions above: the fourth box ends at 295 + 90 = 385, and a
    // margin of 7, as on the left, gives 392. Another mode or a wider box needs a new width here.
    return {IDD_PGM145, "CO Ring Assignment Display", 392, 178, controls, DS_CHILD_PAGE};
}

DialogTemplate Page146() {
    using namespace dlg;
    std::vector<ControlTemplate> controls = CoLineRangeGroup(k146RangeHeader);
    std::vector<ControlTemplate> lists{Row()};
    // The row must be taken by reference, because the test below compares its address with that of
    // the second table entry; a copy would never match and all lists would land in one row.
    for (const FormRow& row : k146Rows) {
        // Kept in a variable so that begin and end belong to the same vector; two calls of
        // ListGroup would give iterators into two different ones.
        const auto group = ListGroup(row.label, row.id);
        lists.insert(lists.end(), group.begin(), group.end());
        // After the second list the first row is closed and another opened, so entries 0 and 1
        // stand above the rest.
        if (&row == &k146Rows[1]) lists.insert(lists.end(), {End(), Row()});
    }
    // Closes whichever row is open last, the second one once the break above has been made.
    lists.push_back(End());
    controls.insert(controls.end(), lists.begin(), lists.end());
    controls.insert(controls.end(), {Row(), Group("DID Received Digit Number from PBX"),
                                     DropList(kDidDigitNumber).Size(90, 0), End(), Group("DID Digit Conversion"),
                                     Edit(kDidConversion).Size(90, 0), End(), End(), Stretch()});
    return {IDD_PGM146, "CO ISDN Attribute II", 0, 0, controls, DS_CHILD_PAGE};
}

DialogTemplate Page147() {
    using namespace dlg;
    std::vector<ControlTemplate> tables{Row()};
    // Odd tables in the left column, even ones in the right.
    for (int column = 0; column < 2; ++column) {
        tables.push_back(Group(""));
        // Steps by two from the column number: column 0 takes t = 0, 2, 4 for tables 1, 3, 5, and
        // column 1 takes t = 1, 3, 5 for tables 2, 4, 6, as far as kMsnTables goes.
        for (int t = column; t < kMsnTables; t += 2) {
            // The edit's id follows the table number, not the place on the page: MSN Table 3 has t
            // = 2 and so kFirstMsnTable + 2. The ids must therefore run without a gap, kMsnTables
            // of them.
            tables.insert(tables.end(), {Row(), Label("MSN Table " + std::to_string(t + 1)), Stretch(),
                                         Edit(kFirstMsnTable + t).Size(40, 0), End()});
        }
        tables.push_back(End());
    }
    tables.insert(tables.end(), {End(), Stretch()});
    return {IDD_PGM147, "CO MSN Mapping Table", 0, 0, Controls({CoLineRangeGroup(k147RangeHeader), tables}),
            DS_CHILD_PAGE};
}

DialogTemplate Page149() {
    using namespace dlg;
    // The range group carries the same control ids as PGM 146, so a change to k146RangeHeader
    // alters both pages. The other list comes from the first entry of k149Rows alone.
    return {IDD_PGM149,
            "AC15 Attribute",
            0,
            0,
            Controls({CoLineRangeGroup(k146RangeHeader),
                      {Row(), Group(k149Rows[0].label), DropList(k149Rows[0].id).Size(90, 0), End(),
                       Group("Preset Pause"), Row(), Edit(kPresetPause).Size(40, 0), Stretch(), End(), End(),
                       End(), Stretch()}}),
            DS_CHILD_PAGE};
}
}  // namespace

void RegisterCoLineDialogTemplates() {
    {
        using namespace dlg;
        std::vector<ControlTemplate> types{Group("Set CO Line Service Type")};
        // Each entry holds the radio's id only; the id of the button beside it is computed from it
        // in the loop. For TIE, 1013 - 1010 + 1260 gives 1263, IDC_SVC_TIE_SUB. The two id blocks
        // must keep the same order and spacing, or a button gets the id of another service type.
        const std::pair<int, const char*> rows[] = {
            {IDC_SVC_NORMAL_CO, "Normal CO"}, {IDC_SVC_ANALOG_DID, "Analog DID"}, {IDC_SVC_ISDN_DID, "ISDN DID/MSN"},
            {IDC_SVC_TIE, "TIE"},             {IDC_SVC_DCO_DID, "DCO DID"},
        };
        for (const auto& [radio, name] : rows)
            types.insert(types.end(), {Row(), Radio(radio, "", WS_DISABLED),
                                       Button(radio - IDC_SVC_NORMAL_CO + IDC_SVC_NORMAL_CO_SUB, name, WS_DISABLED)
                                           .Size(80, 0),
                                       Stretch(), End()});
        types.push_back(End());
        // With the radios and type buttons disabled above, Setting is the one button that can be
        // pressed when the page opens.
        RegisterDialogTemplate({IDD_PGM140, "CO Service Type", 0, 0,
                                Controls({{Group("CO Line Range"), Row(), Label("From"), Value(IDC_SVC_FROM), Label("To"),
                                           Value(IDC_SVC_TO), Stretch(), Button(IDC_SVC_SETTING, "Setting"), End(),
                                           End()},
                                          types,
                                          {Stretch()}}),
                                DS_CHILD_PAGE});
        // Shared by the three sub-attribute dialogs below, so the range has the same two ids in
        // each of them.
        const auto range = std::vector<ControlTemplate>{Row(), Label("From"), Value(IDC_SUB_FROM), Label("To"),
                                                        Value(IDC_SUB_TO), Stretch(), End()};
        std::vector<ControlTemplate> periods;
        const std::tuple<const char*, int, int> normal[] = {{"Day", IDC_DAY_DISA, IDC_DAY_ANNC},
                                                            {"Night", IDC_NIGHT_DISA, IDC_NIGHT_ANNC},
                                                            {"Weekend", IDC_WEEKEND_DISA, IDC_WEEKEND_ANNC}};
        // Each period gets its own group, with the DISA list before the announcement list; the
        // tuple's order decides which id goes to which.
        for (const auto& [period, disa, annc] : normal)
            periods.insert(periods.end(), {Group(period), Row(), Label("DISA Service"), DropList(disa).Size(50, 0),
                                           Label("Voice ANNC"), DropList(annc).Size(50, 0), End(), End()});
        // The sub-attribute dialogs end in OkCancel and go without DS_CHILD_PAGE, unlike the
        // pages. Some of their ids coincide, such as 1147 for both IDC_DAY_ANNC and
        // IDC_DID_SIGNAL, which works only while each is looked up in its own dialog.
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
    // These three pages differ in id and caption alone, so a change to kLabels shows in all of
    // them.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM141, "CO Line Attribute l", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM142, "CO Line Attribute ll", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM143, "ISDN CO Line Attribute", kLabels, "CO Line Range"));
    RegisterDialogTemplate(Page144());
    RegisterDialogTemplate(CoRingAssignDialog());
    RegisterDialogTemplate(Page145());
    RegisterDialogTemplate(Page146());
    RegisterDialogTemplate(Page147());
    RegisterDialogTemplate(Page149());
}
