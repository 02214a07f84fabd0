// The pages of category 4 (System Base Program), one block per page; the form pages
// are laid out from their rows (so this file needs the shell, and render-dialog, which
// takes the *DialogTemplates.cpp files alone, does not draw it).
#include "PageTemplates.h"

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
#include "SystemBaseIds.h"
#include "ui/DialogTemplate.h"

namespace {
using namespace platform;
using namespace platform::dlg;

DialogTemplate AdminPasswordTemplate() {
    // ES_PASSWORD shows a mask character in place of what is typed, in both edits. They are
    // independent controls: nothing in the template compares them, so a mismatch has to be caught
    // where they are read.
    return {IDD_PGM162, "ADMIN Password", 0, 0,
            {Label("Admin Password"), Edit(IDC_ADMIN_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL).Size(60, 0), Label("Retry"),
             Edit(IDC_ADMIN_PASSWORD_RETRY, ES_PASSWORD | ES_AUTOHSCROLL).Size(60, 0), Row(),
             Button(IDC_REMOVE_PASSWORD, "Remove Password"), Stretch(), End(), Stretch()},
            DS_CHILD_PAGE};
}

DialogTemplate AttendantAssignmentTemplate() {
    // The inner group stacks Add over Remove and so acts as a column beside the list. After the
    // buttons come three closings: the column, then, past the stretch, the row and the Main
    // Attendant group.
    return {IDD_PGM164, "Attendant Assignment", 0, 0,
            {Group("System Attendant"), Row(), Edit(k164SystemAttendant).Size(60, 0), Button(k164Change, "Change"),
             Stretch(), End(), End(), Group("Main Attendant"), Row(), ListBox(k164Attendants).Size(90, 60),
             Group(""), Button(k164Add, "Add"), Button(k164Remove, "Remove"), End(), Stretch(), End(), End(),
             Stretch()},
            DS_CHILD_PAGE};
}

// A group per call type: its radio beside its priority list.
DialogTemplate PlaPriorityTemplate() {
    // This Row stays open over the whole loop, so the call types stand side by side. Two call
    // types give 1 + 2 * 6 + 3 = 16 controls.
    std::vector<ControlTemplate> controls{Row()};
    for (const PlaCallType& t : k173CallTypes) {
        // The elements of a braced list are const, so the loop takes each one by value; the move
        // then empties that local copy, not the list.
        for (ControlTemplate c : {Group(t.label), Row(), Radio(t.radio, ""), DropList(t.list).Size(40, 0), End(), End()})
            controls.push_back(std::move(c));
    }
    // The order matters: this stretch lies inside the row, the End() closes the row, and the
    // second stretch belongs to the page below it.
    controls.push_back(Stretch());
    controls.push_back(End());
    controls.push_back(Stretch());
    return {IDD_PGM173, "PLA Priority", 0, 0, std::move(controls), DS_CHILD_PAGE};
}

// The destinations down the left, the prompt pairs down the right.
DialogTemplate DidDisaDestinationTemplate() {
    // Opens the row that holds both halves and the group that forms the left one. The row is
    // closed by the last End() of the function, after the prompts; closing it earlier would put
    // the prompts below the destinations.
    std::vector<ControlTemplate> controls{Row(), Group("")};
    for (const DidDisaDestination& d : k167Destinations) {
        for (ControlTemplate c : {Group(d.label), Row(), DropList(d.typeList).Size(90, 0),
                                  Edit(d.groupEdit, ES_NUMBER | ES_AUTOHSCROLL).Size(50, 0), Stretch(), End(), End()})
            controls.push_back(std::move(c));
    }
    // Ends the left column, so that the prompt group becomes its neighbour in the row and not its
    // child.
    controls.push_back(End());
    controls.push_back(Group("VMIB Prompt Usage"));
    for (const PromptUsage& p : k167Prompts) {
        for (ControlTemplate c : {Group(p.label), Row(), Radio(p.on, "On"), Radio(p.off, "Off"), Stretch(), End(), End()})
            controls.push_back(std::move(c));
    }
    controls.push_back(End());
    controls.push_back(End());
    return {IDD_PGM167, "DID/DISA Destination", 0, 0, std::move(controls), DS_CHILD_PAGE};
}
// Each edit below its radio, disabled until its radio is chosen or a reply shows it.
DialogTemplate ModemTemplate() {
    // ES_NUMBER blocks typed characters other than digits, but text can still be pasted in, so
    // whoever reads these edits cannot count on a number. An empty edit is possible too.
    return {IDD_PGM170, "Modem", 0, 0,
            {Group("Modem Associated Device"), Radio(k170StationRadio, "Associate to Station"),
             Edit(k170Station, ES_NUMBER | ES_AUTOHSCROLL | WS_DISABLED).Size(60, 0),
             Radio(k170CoLineRadio, "Associate to CO"),
             Edit(k170CoLine, ES_NUMBER | ES_AUTOHSCROLL | WS_DISABLED).Size(60, 0), End(), Stretch()},
            DS_CHILD_PAGE};
}

// Goes to FormTemplate together with k171Rows when PGM 171 is registered. It closes what it opens,
// so it can follow other controls without changing their nesting.
std::vector<ControlTemplate> MohStationControls() {
    return {Group("Assign SLT MOH"), Row(), ListBox(k171MohStations).Size(70, 40), Group(""),
            Button(k171AddMoh, "Add SLT MOH"), Button(k171RemoveMoh, "Remove SLT MOH"), End(), Stretch(), End(),
            End(), Stretch()};
}

// The codes' list beside the texts and its label, without a group of its own, so that
// the page keeps to the height of a category window.
std::vector<ControlTemplate> SmdrTextAndCodeControls() {
    // One row of three parts: the texts, the list and its buttons. The label of the codes is the
    // last item of the first part because it names the list to its right, not an edit below it.
    return {Row(),
            Group(""),
            Label("SMDR Currency Unit"),
            Edit(k177Currency, ES_AUTOHSCROLL).Size(40, 0),
            Label("SMDR Cost per Unit Pulse"),
            Edit(k177Cost, ES_AUTOHSCROLL).Size(50, 0),
            Label("SMDR Long Distance Codes"),
            End(),
            ListBox(k177Codes).Size(50, 40),
            Group(""),
            Button(k177AddCode, "Add"),
            Button(k177ChangeCode, "Change"),
            Button(k177RemoveCode, "Remove"),
            End(),
            End(),
            Stretch()};
}

DialogTemplate SystemDateTimeTemplate() {
    // The two time edits take label and id from k178Rows by index, so the table needs at least two
    // entries and their order sets the order on the page. A third entry would not appear without a
    // change here.
    return {IDD_PGM178, "System Date/Time", 0, 0,
            {Group("System Date"), Row(), DateTime(k178Date).Size(80, 0), Stretch(), End(), End(), Group("System Time"), Label(k178Rows[0].label),
             Edit(k178Rows[0].id, ES_NUMBER | ES_AUTOHSCROLL).Size(30, 0), Label(k178Rows[1].label),
             Edit(k178Rows[1].id, ES_NUMBER | ES_AUTOHSCROLL).Size(30, 0), End(), Stretch()},
            DS_CHILD_PAGE};
}

// The list with its buttons below it; the third stays hidden.
DialogTemplate LinkedPairsTemplate() {
    // The list is without LVS_SINGLESEL, so several pairs can be selected at once.
    // LVS_SHOWSELALWAYS keeps the selection visible when the focus moves to a button.
    return {IDD_PGM179, "Linked Station Pairs Table", 0, 0,
            {List(k179List, LVS_SHOWSELALWAYS).Size(300, 150), Row(), Stretch(), Button(k179Change, "Change Linked Pair"),
             Button(k179Remove, "Remove Selected Pair"), Button(k179RemoveAll, "Remove All Pairs"), End()},
            DS_CHILD_PAGE};
}

DialogTemplate LinkedPairDialogTemplate() {
    // The master edit starts disabled, so the operator can type the slave number alone unless code
    // enables it; the master number has to be filled in by the program.
    return {IDD_LINKED_PAIR, "Add Linked Station Pair", 0, 0,
            Controls({{Group("Linked Station Pair"), Label("Master Station"),
                       Edit(kLinkedPairMaster, ES_NUMBER | WS_DISABLED).Size(60, 0), Label("Slave Station"),
                       Edit(kLinkedPairSlave, ES_NUMBER).Size(60, 0), End()},
                      OkCancel("Ok", "Cancel")})};
}

// The four lists in two rows beside each other, then the map with its buttons beside it.
DialogTemplate CiduTemplate() {
    // Returns a closed group, which lets CiduTemplate drop it into an open row as a unit.
    auto list = [](const char* label, int id) {
        return std::vector<ControlTemplate>{Group(label), DropList(id).Size(90, 0), End()};
    };
    // The rows are opened and closed in different pieces, so the Row and End calls balance only
    // once Controls has joined the pieces in this order. {End(), Row()} ends the first pair of
    // lists and starts the second; the next End() closes that row before the map group. Moving a
    // piece moves its lists into another row.
    return {IDD_PGM185, "CIDU Setting - Attributes", 0, 0,
            Controls({{Row()}, list("CID Usage", k185Usage), list("CID Name Display", k185NameDisplay), {End(), Row()},
                      list("Serial Port Selection", k185SerialPort), list("CID Usage Type II", k185UsageTypeII),
                      {End(), Group("CIDU Map Setting"), Row(), List(k185Map, LVS_SHOWSELALWAYS).Size(180, 120),
                       Group(""), Button(k185AddCo, "Add CO Number"), Button(k185RemoveCo, "Remove CO Number"),
                       Button(k185SetCoRange, "Set CO Range"), Stretch(), Button(k185Initialize, "Initialize "), End(),
                       End(), End(), Stretch()}}),
            DS_CHILD_PAGE};
}

// The CO line range as the system reported it, then the rows.
DialogTemplate DcobCoLineTemplate() {
    // FormTemplate supplies a finished page from k187Rows, and the range group is then put in
    // front of its controls. The page is a local copy, so nothing else sees the change.
    DialogTemplate page = FormTemplate(IDD_PGM187, "DCOB CO Line Attributes", k187Rows);
    // Kept in a named vector because the insert needs the begin and end of one and the same
    // object. The three ids come from k187RangeHeader.
    const std::vector<ControlTemplate> range{
        Group("CO Range"), Row(), Label("From"), Value(k187RangeHeader.from).Size(30, 0), Label("To"),
        Value(k187RangeHeader.to).Size(30, 0), Stretch(), Button(k187RangeHeader.setting, "Setting"), End(), End()};
    page.controls.insert(page.controls.begin(), range.begin(), range.end());
    page.controls.push_back(Stretch());
    return page;
}
}  // namespace

// The calls do not run in page order, PGM 168 and 174 for instance coming after 178, so look for a
// page by its id. Pages built with FormTemplate take their rows from a table, and a new row
// belongs in that table.
void RegisterSystemBaseDialogTemplates() {
    RegisterDialogTemplate(FormTemplate(IDD_PGM160, "System Attribute l", k160Rows));
    RegisterDialogTemplate(FormTemplate(IDD_PGM161, "System Attribute ll", k161Rows));
    RegisterDialogTemplate(AdminPasswordTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM163, "Alarm Attributes", k163Rows));
    RegisterDialogTemplate(AttendantAssignmentTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM165, "Auto Attendant DVU Annc.#", k165Rows));
    RegisterDialogTemplate(FormTemplate(IDD_PGM166, "CO-to-CO COS", k166Rows));
    RegisterDialogTemplate(DidDisaDestinationTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM169, "LCD Date/Time/Language Display Mode", k169Rows));
    RegisterDialogTemplate(ModemTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM171, "Music", k171Rows, MohStationControls()));
    // The page takes its list from k172Table and the dialog after it takes its inputs from
    // k172Fields. A value added to an entry may concern both tables; PGM 168 and 174 are paired
    // with their dialogs in the same way.
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM172, "PBX Access Code", k172Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_PBX_ACCESS_CODE, "Enter PBX Access Code", k172Fields));
    RegisterDialogTemplate(PlaPriorityTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM176, "Pulse Dial/Speed Ratio", k176Rows));
    RegisterDialogTemplate(FormTemplate(IDD_PGM177, "SMDR Attributes", k177Rows, SmdrTextAndCodeControls()));
    RegisterDialogTemplate(SystemDateTimeTemplate());
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM168, "External Control Contact", k168Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_EXT_CONTACT, "External Control Contact", k168Fields));
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM174, "RS-232C Port Setting", k174Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_COM_PORT_SETTING, "COM Port Setting", k174Fields));
    RegisterDialogTemplate(FormTemplate(IDD_PGM175, "Print Serial Port Selection", k175Rows));
    RegisterDialogTemplate(LinkedPairsTemplate());
    RegisterDialogTemplate(LinkedPairDialogTemplate());
    // The timer pages pass no list of ids and keys, unlike the station attribute pages that use
    // the same template function.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM180, "System Timers - l"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM181, "System Timers - ll"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM182, "System Timers - lll"));
    RegisterDialogTemplate(CiduTemplate());
    RegisterDialogTemplate(FormTemplate(IDD_PGM186, "DCOB System Attributes", k186Rows));
    RegisterDialogTemplate(DcobCoLineTemplate());
}
