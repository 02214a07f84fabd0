// The pages of category 7 (Tables) and their dialogs, one block per page, laid out
// automatically.
#include "PageTemplates.h"

#include <string>
#include <vector>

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
#include "EnterDigitDlg.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
using namespace platform::dlg;
using ControlList = std::vector<ControlTemplate>;

// Copies the controls to the end of the list. The initializer_list parameter lets a caller pass a
// braced run of controls, so a page can be built up in a loop where one literal would not do.
void Append(ControlList& to, std::initializer_list<ControlTemplate> controls) {
    to.insert(to.end(), controls.begin(), controls.end());
}

// PGM 220: the access mode on top (a labelled list, so that the page fits its window); below it the three day zones side by side, each its
// weekday list with "Add Day" and its three time zones.
DialogTemplate Page220() {
    // Group and Row each open a container that stays open until its own End, so the list reads
    // like nested brackets. The last Group and Row here are left open on purpose: the day zones
    // built in the loop go inside them, and the Ends after the loop close them.
    ControlList controls{Row(), Label("LCR Access Mode"), DropList(IDC_LCR_ACCESS_MODE).Size(60, 0), Stretch(), End(),
                      Group("Set Day Zone"), Row()};
    // The index counts from 0 and the captions from 1, so kDayZones[0] appears as "Day Zone 1".
    // The number of columns follows the size of kDayZones.
    for (size_t zone = 0; zone < kDayZones.size(); ++zone) {
        const DayZoneControls& z = kDayZones[zone];
        // The zone's group box stays open after this call so that its time zones land inside it.
        // The Row and End around the button balance each other, and the Stretch before the button
        // pushes it to the right.
        Append(controls, {Group("Day Zone " + std::to_string(zone + 1)), ListBox(z.days).Size(70, 44), Row(), Stretch(),
                          Button(z.addDay, "Add Day"), End()});
        // Each pair in z.hours holds the list for the start at [0] and the one for the end at [1].
        // The label stands above the row that holds both lists, so "Zone 1 : From" takes a line of
        // its own.
        for (size_t timeZone = 0; timeZone < z.hours.size(); ++timeZone)
            Append(controls, {Label("Zone " + std::to_string(timeZone + 1) + " : From"),
                              Row(), DropList(z.hours[timeZone][0]).Size(36, 0), Label("To"),
                              DropList(z.hours[timeZone][1]).Size(36, 0), End()});
        // Closes this day zone's group box. Without it the next zone would be nested inside this
        // one instead of standing beside it.
        controls.push_back(End());
    }
    // The two Ends close the Row and the "Set Day Zone" group opened before the loop. The Stretch
    // then stands at the outermost level and takes the spare height, which keeps the groups at the
    // top of the page.
    Append(controls, {End(), End(), Stretch()});
    // The two zeros stand where a template with fixed positions gives its width and height; here
    // the layout works the size out. DS_CHILD_PAGE marks a page shown inside another window, and
    // the pop-up dialogs below leave it out.
    return {IDD_PGM220, "LCR Assignment", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// Controls joins several control lists into one, so the standard OK and Cancel pair can follow the
// dialog's own controls.
DialogTemplate SelectDayDialog() {
    return {IDD_SELECT_DAY, "Set Day Zone", 0, 0,
            Controls({{Group("Select Day Zone"), DropList(IDC_SELECT_DAY).Size(70, 0), End()}, OkCancel()})};
}

// PGM 221 and 222: the index list and the button that reads its entry.
DialogTemplate IndexPage(UINT id, const char* caption, const char* group, int list, int button, const char* text) {
    // Both program pages share this one shape and differ only in ids and texts. The inner Stretch
    // keeps the list and button at the left, the outer one keeps the group at the top.
    return {id, caption, 0, 0,
            {Group(group), Row(), DropList(list).Size(50, 0), Button(button, text), Stretch(), End(), End(), Stretch()},
            DS_CHILD_PAGE};
}

// The type and the leading digits stand side by side, the DMT lists follow as three rows of three,
// and the password comes last. The "DMT Index" group is opened in the first list and closed only
// after the loop.
DialogTemplate SetLeadDigitDialog() {
    ControlList controls{Row(), Group("LCR Type"), DropList(IDC_LCR_TYPE).Size(50, 0), End(),
                      Group("Leading Digits"), Edit(IDC_LEADING_DIGITS, ES_AUTOHSCROLL).Size(80, 0), End(), End(),
                      Group("DMT Index")};
    // One labelled row for each day zone, with a list for each of its three time zones.
    for (int zone = 0; zone < 3; ++zone) {
        Append(controls, {Label("Day Zone " + std::to_string(zone + 1)), Row()});
        // kLdtDmtLists is flat, ordered by day zone and then by time zone, so it must hold nine
        // ids. Day Zone 2 (zone 1) with i 2 takes entry 3 * 1 + 2 = 5.
        for (int i = 0; i < 3; ++i) controls.push_back(DropList(kLdtDmtLists[size_t(3 * zone + i)]).Size(36, 0));
        controls.push_back(End());
    }
    // The first End closes the "DMT Index" group. The password box is created disabled, so it
    // takes no input until code at run time enables it.
    Append(controls, {End(), Group("Check LCR Password"), Row(), Combo(IDC_LCR_PASSWORD, WS_DISABLED).Size(50, 0),
                      Stretch(), End(), End()});
    // controls is complete and balanced at this point, so the OK and Cancel row joins it at the
    // outermost level.
    return {IDD_SET_LEAD_DIGIT, "Set Leading Digit Table", 0, 0, Controls({controls, OkCancel()})};
}

// The digit stream has the full width; below it come a row of two groups about removal and a row
// of three about adding and the alternative index.
DialogTemplate SetDigitModDialog() {
    // Returns a group that closes itself, so the pieces can be put in any row without upsetting
    // the count of Ends.
    auto list = [](const char* group, int id) {
        return ControlList{Group(group), DropList(id).Size(70, 0), End()};
    };
    // The rows are opened and closed across the joined pieces: the Row that ends the first piece
    // is closed by the End of the {End(), Row()} piece, and the Row opened there by the later
    // {End()}. When a group is moved between the rows, these separators must stay where they are.
    return {IDD_SET_DIGIT_MOD, "Set Leading Digit Table", 0, 0,
            Controls({{Group("Added Digit Stream"), Edit(IDC_ADDED_DIGITS, ES_AUTOHSCROLL).Size(140, 0), End(), Row()},
                      list("Removal Position", IDC_REMOVAL_POSITION),
                      list("Number of digits to be removed", IDC_REMOVED_COUNT),
                      {End(), Row()},
                      list("Add Position", IDC_ADD_POSITION),
                      list("CO Group", IDC_DMT_CO_GROUP),
                      list("Alternative DMT Index", IDC_ALTERNATIVE_DMT),
                      {End()},
                      OkCancel()})};
}

// PGM 223: the day zone initialisation, then the CO group, the alternative DMT index and
// all tables, each with its button.
DialogTemplate Page223() {
    // The Row at the end of this list is left open for the DMT lists that the loop adds.
    ControlList controls{Group("Initialize all DMT Index of Day Zone in LDT"),
                      Label("Day Zone"), DropList(IDC_INIT_DAY_ZONE).Size(60, 0),
                      Label("Select DMT Index"), Row()};
    // One list for each id, from left to right in the order of kInitDmtLists; a longer array
    // widens the row.
    for (int id : kInitDmtLists) controls.push_back(DropList(id).Size(36, 0));
    // The first End closes the row of DMT lists. In the second group the three buttons share one
    // width and each follows a Stretch, so they line up at the right although their texts differ
    // in length.
    Append(controls, {End(), Row(), Stretch(), Button(IDC_INIT_DAY_ZONE_BUTTON, "Initialize"), End(), End(),
                      Group("Initialize CO Group/Alternative DMT Index/All LCR Table"),
                      Row(), DropList(IDC_INIT_CO_GROUP).Size(40, 0), Stretch(),
                      Button(IDC_INIT_CO_GROUP_BUTTON, "Initialize CO Group").Size(120, 0), End(),
                      Row(), DropList(IDC_INIT_ALTERNATIVE).Size(40, 0), Stretch(),
                      Button(IDC_INIT_ALTERNATIVE_BUTTON, "Initialize Alternative DMT Index").Size(120, 0), End(),
                      Row(), Stretch(), Button(IDC_INIT_ALL_BUTTON, "Initialize All LCR Table").Size(120, 0), End(),
                      End(), Stretch()});
    return {IDD_PGM223, "LCR Table Initialization", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// PGM 224 and 225: the table to read on top, then the family's list and its buttons.
DialogTemplate TollTablePage(UINT id, const char* caption, const EntryTable& table) {
    // Starts from the common template of the entry tables, so a change to that family reaches
    // these pages too; only the choice of table and the height of the list are added here.
    DialogTemplate page = EntryTableTemplate(id, caption, table);
    // The block closes everything it opens, so it can stand before the family's controls without
    // changing how they are nested.
    const ControlList choice{Group("Select Table"), Row(), DropList(IDC_TOLL_TABLE).Size(60, 0),
                             Button(IDC_GET_SELECTED_TABLE, "Get Selected Table"), Stretch(), End(), End()};
    // Controls are laid out in list order, so inserting at the front puts the choice above the
    // entries.
    page.controls.insert(page.controls.begin(), choice.begin(), choice.end());
    // A group box shares the page's spare height with the list: a taller list leaves it none.
    for (ControlTemplate& control : page.controls)
        if (control.id == table.list) control.cy = 190;
    // The family's list is found by its id and not by its position, so the controls inserted in
    // front do not matter to the change of height.
    return page;
}

// PGM 227: the code number to read with its buttons, then the code and the button that
// enters a new one.
DialogTemplate Page227() {
    // Choosing a code and entering one are two separate groups. The edit box starts disabled, so
    // no digits can be typed until code at run time enables it.
    ControlList controls{Group("Select Authorization Code Number"), Row(), DropList(IDC_AUTH_CODE_NUMBER).Size(60, 0),
                         Button(IDC_AUTH_SELECT_CODE, "Select Code"), Button(IDC_AUTH_DELETE_VALUE, "Delete Value"),
                         Stretch(), End(), End(),
                         Group("Enter Authorization Code"), Row(),
                         Edit(IDC_AUTH_CODE_DIGITS, ES_AUTOHSCROLL | WS_DISABLED).Size(60, 0),
                         Button(IDC_AUTH_ENTER_NEW_CODE, "Enter New Auth Code"), Stretch(), End(), End(), Stretch()};
    return {IDD_PGM227, "Authorization Code Table", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// PGM 228: the table to read on top, then its entries and the two buttons.
DialogTemplate Page228() {
    // LVS_SHOWSELALWAYS keeps the selected entry visible when the list loses the focus, as it does
    // when one of the buttons below is clicked. The operator can then still see which entry the
    // button is for.
    ControlList controls{Group("Select CCR Table number"), Row(), DropList(IDC_CCR_TABLE).Size(50, 0),
                         Button(IDC_CCR_SELECT_TABLE, "Select Table Number"), Stretch(), End(), End(),
                         Group("CCR Table"), List(IDC_CCR_ENTRIES, LVS_SHOWSELALWAYS).Size(340, 150), End(),
                         Row(), Stretch(), Button(IDC_CCR_SET, "Set CCR Code"),
                         Button(IDC_CCR_DELETE_VALUE, "Delete Value"), End()};
    return {IDD_PGM228, "Customer Call Routing", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// The input type stands above the data, each in its own group box; both groups close inside the
// first piece, ahead of OK and Cancel.
DialogTemplate SetCcrDialog() {
    return {IDD_SET_CCR, "Set CCR Table", 0, 0,
            Controls({{Group("Input Type"), DropList(IDC_CCR_INPUT_TYPE).Size(90, 0), End(),
                       Group("Data"), Edit(IDC_CCR_DATA, ES_AUTOHSCROLL).Size(90, 0), End()},
                      OkCancel()})};
}

// PGM 230: the digit count (the form's one row) and the conversion side by side, as PGM
// 146 has them.
DialogTemplate Page230() {
    // The first group takes its caption from the form's row table, so page and table show the same
    // text; k230Rows must have at least one entry. The Stretch inside the Row keeps both groups at
    // the left, the last one keeps them at the top.
    return {IDD_PGM230, "DID Digit Conversion Table", 0, 0,
            {Row(), Group(k230Rows[0].label), DropList(IDC_DID_DIGIT_COUNT).Size(90, 0), End(),
             Group("DID Digit Conversion"), Edit(IDC_DID_CONVERSION, ES_AUTOHSCROLL).Size(90, 0), End(), Stretch(), End(),
             Stretch()},
            DS_CHILD_PAGE};
}

// PGM 231: the index with the buttons that read it and empty the table, the name, then the
// four destinations two by two, each its kind list and value.
DialogTemplate Page231() {
    // The Stretch between "Get Data" and the other two buttons sets the one that reads apart from
    // the two that change the table.
    ControlList controls{Group("DID Table Index"), Row(), DropList(IDC_FLEX_DID_INDEX).Size(50, 0),
                         Button(IDC_FLEX_DID_GET_DATA, "Get Data"), Stretch(),
                         Button(IDC_FLEX_DID_INIT_DATA, "Init Data"), Button(IDC_FLEX_DID_DELETE_DATA, "Delete Data"),
                         End(), End(),
                         Group("DID Name"), Row(), Edit(IDC_FLEX_DID_NAME, ES_AUTOHSCROLL).Size(80, 0), Stretch(), End(),
                         End()};
    // Steps by two and reads entries pair and pair + 1, so the number of destinations must be
    // even. With four, the first pass takes entries 0 and 1, the second 2 and 3.
    for (size_t pair = 0; pair < kFlexDidDestinations.size(); pair += 2) {
        controls.push_back(Row());
        // The braces copy the two entries into a temporary list that lives as long as the loop, so
        // the reference d stays valid throughout the body.
        for (const FlexDidDestination& d : {kFlexDidDestinations[pair], kFlexDidDestinations[pair + 1]})
            Append(controls, {Group(d.group), Row(), DropList(d.kindList).Size(70, 0),
                              Edit(d.value, ES_AUTOHSCROLL).Size(90, 0), Stretch(), End(), End()});
        // Closes the row of this pair, so that the next pair starts below it.
        controls.push_back(End());
    }
    controls.push_back(Stretch());
    return {IDD_PGM231, "Flexible DID Table", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// PGM 232: the zone to read with its button.
DialogTemplate Page232() {
    // The page has only the choice of the zone; the zone's own fields are in the dialog below.
    return {IDD_PGM232, "System Speed Zone", 0, 0,
            {Group("Select Speed Zone Number"), Row(), DropList(IDC_SPEED_ZONE_NUMBER).Size(50, 0),
             Button(IDC_SPEED_ZONE_SELECT, "Select"), Stretch(), End(), End(), Stretch()},
            DS_CHILD_PAGE};
}

// The zone: its bins and stations, toll checking beside the auth check, the access list's
// button under them.
DialogTemplate SpeedZoneDialog() {
    // Builds a group with the first and last value of a range side by side. It is balanced, so it
    // can be joined with the other pieces as it stands.
    auto pair = [](const char* group, int first, int last) {
        return ControlList{Group(group), Row(), Edit(first, ES_AUTOHSCROLL).Size(50, 0),
                           Edit(last, ES_AUTOHSCROLL).Size(50, 0), Stretch(), End(), End()};
    };
    // WS_GROUP on "On" starts a radio group and "Off" continues it, so choosing one clears the
    // other. The zone beside the auth list is read-only: it tells the operator which zone the
    // setting belongs to. The outer Row holds both groups, and the third End after the auth list
    // closes it.
    return {IDD_SPEED_ZONE, "System Speed Zone", 0, 0,
            Controls({pair("Speed Bin Range in Zone", IDC_ZONE_FIRST_BIN, IDC_ZONE_LAST_BIN),
                      pair("Station Range to Access Zone(~MPB 2.2Bx)", IDC_ZONE_FIRST_STATION, IDC_ZONE_LAST_STATION),
                      {Row(), Group("Toll Checking"), Row(), Radio(IDC_ZONE_TOLL_ON, "On", WS_GROUP),
                       Radio(IDC_ZONE_TOLL_OFF, "Off"), End(), End(),
                       Group("Speed Zone Auth Check"), Row(), Label("Zone"),
                       Edit(IDC_ZONE_AUTH_ZONE, ES_READONLY).Size(20, 0), Label("Auth"),
                       DropList(IDC_ZONE_AUTH).Size(60, 0), End(), End(), End(),
                       Row(), Button(IDC_ZONE_ACCESS_ASSIGN, "Station Speed Access Assign"), Stretch(), End()},
                      OkCancel("Ok")})};
}

// PGM 233 to 235: the lists that choose the record, and "Select", which reads it into the
// page's dialog.
DialogTemplate SelectPage(UINT id, const char* caption, const char* group, std::initializer_list<int> lists,
                          int select) {
    // The Group and Row stay open until the button has been added, so lists and button share one
    // line.
    ControlList controls{Group(group), Row()};
    // The lists appear from left to right in the order the caller gives them, so the outer choice,
    // such as the table, should come first.
    for (int list : lists) controls.push_back(DropList(list).Size(50, 0));
    // The Stretch before the Ends keeps the lists and the button together at the left.
    Append(controls, {Button(select, "Select"), Stretch(), End(), End(), Stretch()});
    return {id, caption, 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// The weekday shown, not chosen; below it the hour and minute of each start time.
DialogTemplate WeekTimeDialog() {
    // The page of PGM 233 has a list with the same id. Control ids are looked up within one
    // window, so the two do not clash. The last Row is left open for the start times.
    ControlList controls{Group("Select Day"), Row(), DropList(IDC_WEEK_DAY, WS_DISABLED).Size(50, 0), Stretch(), End(),
                         End(), Row()};
    // One group for each start time, side by side in the open row; the caption and both ids come
    // from kStartTimeLists.
    for (const StartTimeLists& lists : kStartTimeLists)
        Append(controls, {Group(lists.group), Label("Hour"), Combo(lists.hour).Size(36, 0), Label("Minute"),
                          Combo(lists.minute).Size(36, 0), End()});
    // Closes the row of start times before OK and Cancel are joined below it.
    controls.push_back(End());
    return {IDD_WEEK_TIME, "Set Day Zone", 0, 0, Controls({controls, OkCancel()})};
}

// The first list is disabled and only shows which part is being edited; the digits are the one
// thing to enter. "Remove" is a piece of its own after OK and Cancel.
DialogTemplate VoiceDialDialog() {
    return {IDD_VOICE_DIAL, "Set Voice Dialing Table", 0, 0,
            Controls({{Row(), Group("Prefix or suffix"), DropList(IDC_VM_PART_SHOWN, WS_DISABLED).Size(60, 0), End(),
                       Group("Digit"), Edit(IDC_VM_DIGITS, ES_AUTOHSCROLL).Size(90, 0), End(), End()},
                      OkCancel(), {Button(IDC_VM_REMOVE, "Remove")}})};
}

DialogTemplate TieRoutingDialog() {
    // The edit boxes stand in one row in the order of kTieRoutingEdits, so the array alone decides
    // how many there are.
    ControlList controls{Group("Enter CO Line Number"), Row()};
    for (int id : kTieRoutingEdits) controls.push_back(Edit(id).Size(30, 0));
    Append(controls, {End(), End()});
    return {IDD_TIE_ROUTING, "Routing Number", 0, 0, Controls({controls, OkCancel(), {Button(IDC_TIE_REMOVE, "Remove")}})};
}
}  // namespace

// Builds each template and registers it under the id in its first field. The calls follow the
// program numbers, with a page ahead of the dialogs that belong to it.
void RegisterTablesDialogTemplates() {
    RegisterDialogTemplate(Page220());
    RegisterDialogTemplate(SelectDayDialog());
    RegisterDialogTemplate(IndexPage(IDD_PGM221, "LCR - LDT Table", "Set Leading Digit Table", IDC_LDT_INDEX,
                                     IDC_SET_LDT, "Set LTD"));
    RegisterDialogTemplate(SetLeadDigitDialog());
    RegisterDialogTemplate(IndexPage(IDD_PGM222, "LCR - DMT Table", "Set Digit Modification Table", IDC_DMT_INDEX,
                                     IDC_SET_DMT, "Set DMT"));
    RegisterDialogTemplate(SetDigitModDialog());
    RegisterDialogTemplate(Page223());
    // PGM 224 and 225 differ only in caption and entry table. PGM 226 has no table to choose, so
    // it uses the family's template as it is.
    RegisterDialogTemplate(TollTablePage(IDD_PGM224, "Toll Exception Table", k224Table));
    RegisterDialogTemplate(TollTablePage(IDD_PGM225, "Canned Toll Table", k225Table));
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM226, "Emergency Code Table", k226Table));
    // The fields of this dialog come from kEnterDigitFields, so its contents are changed there and
    // not here.
    RegisterDialogTemplate(EntryDialogTemplate(IDD_ENTER_DIGIT, "Enter Digit", kEnterDigitFields));
    RegisterDialogTemplate(Page227());
    RegisterDialogTemplate(Page228());
    RegisterDialogTemplate(SetCcrDialog());
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM229, "Executive/Secretary Table", k229Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_EXEC_SEC_PAIR, "Enter Exec/Sec Station Pair", k229Fields));
    RegisterDialogTemplate(Page230());
    RegisterDialogTemplate(Page231());
    RegisterDialogTemplate(Page232());
    RegisterDialogTemplate(SpeedZoneDialog());
    // PGM 233 and 234 need two lists to name a record, a table and a part of it; PGM 235 needs the
    // table alone.
    RegisterDialogTemplate(SelectPage(IDD_PGM233, "Weekly Time Table", "Select Weekly Time Table",
                                      {IDC_WEEK_TABLE, IDC_WEEK_DAY}, IDC_WEEK_SELECT));
    RegisterDialogTemplate(WeekTimeDialog());
    RegisterDialogTemplate(SelectPage(IDD_PGM234, "Voice-Mail Dialing Table", "Select Voice Mail Dialing Table",
                                      {IDC_VM_TABLE, IDC_VM_PART}, IDC_VM_SELECT));
    RegisterDialogTemplate(VoiceDialDialog());
    RegisterDialogTemplate(SelectPage(IDD_PGM235, "Tie Routing Table", "Select Tie Routing Table", {IDC_TIE_TABLE},
                                      IDC_TIE_SELECT));
    RegisterDialogTemplate(TieRoutingDialog());
}
