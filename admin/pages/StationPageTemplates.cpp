// The pages of category 2 (Station Base Program), one block per page. The attribute
// lists are built with the family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "PageTemplates.h"

#include "116Page.h"
#include "120Page.h"
#include "123Page.h"
#include "125Page.h"
#include "130Page.h"
#include "StationIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

namespace {
// The station range group of PGM 116 to 119: From and To as the system reported them.
std::vector<ControlTemplate> StationRangeGroup() {
    using namespace dlg;
    // Also heads PGM 123 and 124 through StationRangeListsTemplate, so a change here shows on six
    // pages, and they share these three control ids. The numbers are Value controls, not edits;
    // the Setting button is the one input in the group. The first End() closes the row, the second
    // the group.
    return {Group("Station Range"), Row(), Label("From"), Value(kStationRangeFrom).Size(30, 0), Label("To"),
            Value(kStationRangeTo).Size(30, 0), Stretch(), Button(kStationRangeSetting, "Setting"), End(), End()};
}

// A flag page: the range, then the group of its Set button.
DialogTemplate StationFlagsTemplate(UINT id, std::string caption, std::string group, int button,
                                    std::string buttonText) {
    using namespace dlg;
    // Controls joins the two lists into one, so each has to close what it opens: the range group
    // is complete before the second group starts. The strings came in by value and are not needed
    // again, hence the moves.
    return {id,
            std::move(caption),
            0,
            0,
            Controls({StationRangeGroup(), {Group(std::move(group)), Row(), Button(button, std::move(buttonText)),
                                            Stretch(), End(), End()}}),
            DS_CHILD_PAGE};
}

// A range form's lists under the range group: each row a label beside its list.
DialogTemplate StationRangeListsTemplate(UINT id, std::string caption, std::string group,
                                         std::span<const FormRow> rows) {
    using namespace dlg;
    // The group opened here stays open across the loop and is closed by the End() pushed after it,
    // so the rows all fall inside one box.
    std::vector<ControlTemplate> lists{Group(std::move(group))};
    // Adds four controls per row, with its own Row and End. Two rows give 1 + 2 * 4 + 1 = 10
    // controls, counting the group and its End. The fixed label width of 110 makes the lists start
    // at the same x whatever the label text. The row ids share a template with the range group's
    // ids and must differ from them.
    for (const FormRow& row : rows)
        lists.insert(lists.end(), {Row(), Label(row.label).Size(110, 0), DropList(row.id).Size(110, 0), End()});
    lists.push_back(End());
    return {id, std::move(caption), 0, 0, Controls({StationRangeGroup(), lists, {Stretch()}}), DS_CHILD_PAGE};
}
}  // namespace

// Hands over the templates of PGM 110 to 131 and of the two dialogs that belong to PGM 115 and
// 121. Pages carry DS_CHILD_PAGE; the dialogs leave that style out and end in OkCancel() instead.
void RegisterStationDialogTemplates() {
    // WS_GROUP on the first radio starts the radio group, and the other two pass no such style, so
    // they join it although an edit and a button stand between them. The single station edit has
    // ES_NUMBER, while the range edit leaves it out and so accepts characters other than digits.
    // The ampersands give the step buttons the mnemonics P and N.
    RegisterDialogTemplate(
        {IDD_PGM110, "Station ID Assignment", 0, 0,
         {Group("Range", 1609).Key("#:idd110_static_range"), Row(),
          Label("From", 1610).Key("#:idd110_static_from"), Edit(IDC_ID_FROM, ES_READONLY).Size(40, 0),
          Label("To", 1611).Key("#:idd110_static_to"), Edit(IDC_ID_TO, ES_READONLY).Size(40, 0),
          Button(IDC_ID_RANGE_SETTING, "Setting").Key("#:button_setting"), End(), End(),
          Group("Select Input Type", 1614).Key("#:idd110_static_select_input_type"),
          Radio(IDC_ALL_STATIONS, "All Station Range", WS_GROUP), Row(), Radio(IDC_ONE_STATION, "One Station"),
          Edit(IDC_ONE_STATION_NUMBER, ES_NUMBER).Size(40, 0), Button(IDC_SELECT_STATION, "Select"), End(), Row(),
          Radio(IDC_STATION_RANGE, "Station Range"), Edit(IDC_STATION_RANGE_TEXT).Size(80, 0), End(), Row(),
          Button(IDC_PREVIOUS_STATION, "<< &Previous STA"), Button(IDC_NEXT_STATION, "&Next STA >>"), End(), End(),
          Group("Button Configuration for Button ID", 1615).Key("#:idd110_static_button_configuration_for_button_id"),
          DropList(IDC_ID_TYPE).Size(120, 0), End(),
          Group("Choose associated station number (in case of DSS/DLS MAP)", 1613)
              .Key("#:idd110_static_Choose associated station number"),
          Row(), Label("Station Number", 1612).Key("#:idd110_static_station_number"),
          Edit(IDC_ASSOCIATED_STATION, ES_READONLY).Size(40, 0), Button(IDC_ASSOCIATED_SETTING, "Setting"), End(),
          End(), Stretch()},
         DS_CHILD_PAGE});
    // The pairs of id and key go by position: range, from, to, status. The ids therefore need not
    // ascend; here the range has 1619, the highest of the four, and the from label starts at 1616.
    // Sorting them by number would attach them to the wrong texts.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM111, "Station Attribute l",
                                                 {{1619, "#:idd111_static_range"},
                                                  {1616, "#:idd111_static_from"},
                                                  {1617, "#:idd111_static_to"},
                                                  {1618, "#:idd111_static_status"}}));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM112, "Station Attribute ll",
                                                 {{1620, "#:idd112_static_range"},
                                                  {1621, "#:idd112_static_from"},
                                                  {1622, "#:idd112_static_to"},
                                                  {1623, "#:idd112_static_status"}}));
    // Again in the order of range, from, to, status: here the status has the lowest id, 1624, and
    // still comes last.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM113, "Station Attribute lll",
                                                 {{1625, "#:idd113_static_range"},
                                                  {1626, "#:idd113_static_from"},
                                                  {1627, "#:idd113_static_to"},
                                                  {1624, "#:idd113_static_status"}}));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM114, "ISDN Station Attribute",
                                                 {{1628, "#:idd114_static_range"},
                                                  {1629, "#:idd114_static_from"},
                                                  {1630, "#:idd114_static_to"},
                                                  {1631, "#:idd114_static_status"}}));
    // PGM 115 and its button dialog.
    RegisterDialogTemplate({IDD_PGM115, "Flex Buttons Assignment", 0, 0,
                            {Row(), Group("Range", 1632).Key("#:idd115_static_range"), Row(),
                             Label("From", 1633).Key("#:idd115_static_from"), Edit(IDC_FLEX_FROM, ES_READONLY).Size(40, 0),
                             Label("To", 1634).Key("#:idd115_static_to"), Edit(IDC_FLEX_TO, ES_READONLY).Size(40, 0),
                             Button(IDC_FLEX_CHANGE, "change"), End(), End(),
                             Group("Keyset ID", 1635).Key("#:idd115_static_keyset_id"),
                             Edit(IDC_KEYSET_ID, ES_READONLY).Size(60, 0), End(), End(),
                             Group("Type", 1636).Key("#:idd115_static_type"),
                             List(IDC_FLEX_LIST, LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(230, 150), Row(), Stretch(),
                             Button(IDC_FLEX_SETTING, "Setting"), End(), End()},
                            DS_CHILD_PAGE});
    // The Data group holds two edits and a drop-down list, each with its own id. The template does
    // not tie them to the chosen type, so the choice of which one counts lies with the dialog's
    // code.
    RegisterDialogTemplate({IDD_SET_FLEX_BUTTON, "Set Flexible Button", 0, 0,
                            Controls({{Group("Type"), DropList(IDC_FLEX_TYPE).Size(120, 0), End(), Group("Data"),
                                       Edit(IDC_FLEX_DATA).Size(120, 0), Edit(IDC_FLEX_TEXT).Size(120, 0),
                                       DropList(IDC_FLEX_CHOICE).Size(120, 0), End()},
                                      OkCancel()})});
    // ES_READONLY stops typing in both numbers but still lets the program set their text, so the
    // operator changes them through the buttons beside them. The type list between them carries no
    // such style and can be operated directly.
    RegisterDialogTemplate({IDD_PGM121, "Preset Call Forward", 0, 0,
                            {Group("Set Station Number want to forward"), Row(),
                             Edit(IDC_FORWARD_STATION, ES_READONLY).Size(50, 0), Stretch(),
                             Button(IDC_SET_FORWARD_STATION, "Set Station Number"),
                             Button(IDC_REMOVE_PRESET_FORWARD, "Remove Preset Call Forward"), End(), End(),
                             Group("Set Preset station number"), Row(), DropList(IDC_PRESET_TYPE).Size(80, 0),
                             Edit(IDC_PRESET_DESTINATION, ES_READONLY).Size(50, 0), Stretch(),
                             Button(IDC_SET_PRESET_STATION, "Set Preset Station"), End(), End(), Stretch()},
                            DS_CHILD_PAGE});
    // The type and the number are separate controls and the template does not link them, so they
    // have to be read together to make one destination. The number scrolls sideways when it
    // outgrows the 90 wide edit.
    RegisterDialogTemplate({IDD_SET_DESTINATION, "Set Destination", 0, 0,
                            Controls({{Group("Select Type(STA/HUNT)"), DropList(IDC_DESTINATION_TYPE).Size(90, 0),
                                       End(), Group("Enter destination number"),
                                       Edit(IDC_DESTINATION_NUMBER, ES_AUTOHSCROLL).Size(90, 0), End()},
                                      OkCancel()})});
    // Several ids here have the same value as ids of other pages: the range button is 1122 like
    // PGM 115's change button, and From and To are 1127 and 1128 like its range edits. That works
    // because a control id has to be unique within one dialog, not across them; a handler shared
    // between pages could not tell them apart by id.
    RegisterDialogTemplate({IDD_PGM122, "Hot/Warm Line Selection", 0, 0,
                            {Group("Station Range"), Row(), Label("From"), Value(IDC_HOT_WARM_FROM), Label("To"),
                             Value(IDC_HOT_WARM_TO), Stretch(), Button(IDC_HOT_WARM_RANGE_SETTING, "Setting"), End(),
                             End(), Group("Idle line assign"), DropList(IDC_HOT_WARM_KIND).Size(110, 0), End(),
                             Group("Idle line selection Set Data"), Row(), Label("Set Data"),
                             Edit(IDC_HOT_WARM_DATA, ES_NUMBER | ES_AUTOHSCROLL).Size(50, 0), Stretch(),
                             Button(IDC_HOT_WARM_DATA_SETTING, "Setting"), End(), End(), Stretch()},
                            DS_CHILD_PAGE});

    {
        using namespace dlg;
        // Opens the group and one row for the whole table, both closed after the loop. Unlike
        // StationRangeListsTemplate, which starts a row per entry, this sets the labels and lists
        // side by side: two entries give label, list, label, list on a single line.
        std::vector<ControlTemplate> cos{Group("Station COS"), Row()};
        for (const FormRow& row : k116Rows) {
            cos.push_back(Label(row.label));
            cos.push_back(DropList(row.id).Size(80, 0));
        }
        // The first End() closes the row and the second the group, before Controls puts this list
        // after the range group.
        cos.insert(cos.end(), {End(), End()});
        RegisterDialogTemplate({IDD_PGM116, "Station COS", 0, 0, Controls({StationRangeGroup(), cos}), DS_CHILD_PAGE});
    }
    // The three flag pages differ in their texts and in the id of the Set button. The flags
    // themselves have no control on the page, so the button is the way to them.
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM117, "CO Line Group Access", "CO Line Group Access Status",
                                                kSetCoLineGroupAccess, "Set CO Line Group Access Status"));
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM118, "Internal Page Zone Access", "Internal Page Zone Status",
                                                kSetInternalPageZone, "Set Internal Page Zone Status"));
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM119, "Conference Page Zone", "Conference Page Zone",
                                                kSetConferencePageZone, "Set Conference Page Zone"));
    {
        using namespace dlg;
        // The Access Group box is nested inside the Status box: of the three End() calls in a row,
        // the first closes its row, the second the Access Group and the third Status. A control
        // meant for Status has to go before that last one.
        RegisterDialogTemplate({IDD_PGM120,
                                "ICM Tenancy Group",
                                0,
                                0,
                                {Group("ICM Tenancy Group"), Row(), DropList(kTenancyGroupList).Size(50, 0), Stretch(),
                                 Button(kTenancyGetData, "Get Data"), End(), End(), Group("Status"), Row(),
                                 Label("Attendant Station Number"), Edit(kTenancyAttendant, ES_AUTOHSCROLL).Size(50, 0),
                                 Stretch(), End(), Group("Access Group"), Row(),
                                 Button(kTenancySetAccessGroup, "Set Access Group"), Stretch(), End(), End(), End()},
                                DS_CHILD_PAGE});
    }
    // The lists come from the row table, so adding an entry to k123Rows adds a labelled list here
    // without a change to this call. PGM 124 works in the same way from k124Rows.
    RegisterDialogTemplate(StationRangeListsTemplate(IDD_PGM123, "CTI Station Attribute", "CTI Station Attribute",
                                                     k123Rows));
    RegisterDialogTemplate(StationRangeListsTemplate(IDD_PGM124, "SMDR Account Group", "SMDR Account Group", k124Rows));
    {
        using namespace dlg;
        // Three boxes stacked with one input each and no button in the template. The two number
        // edits have no ES_NUMBER, so the control itself does not hold the operator to digits.
        RegisterDialogTemplate({IDD_PGM125,
                                "Copy DSS Button",
                                0,
                                0,
                                {Group("Station Number"), Edit(kCopyDssStation, ES_AUTOHSCROLL).Size(80, 0), End(),
                                 Group("Destination Type"), DropList(kCopyDssType).Size(100, 0), End(),
                                 Group("Destination Number"), Edit(kCopyDssDestination, ES_AUTOHSCROLL).Size(80, 0),
                                 End(), Stretch()},
                                DS_CHILD_PAGE});
        // Both choices, the button and the station list start with WS_DISABLED, so the page takes
        // no input until code enables them. The choices and the button share the top row; its
        // End() comes before the list, which puts the list below.
        RegisterDialogTemplate({IDD_PGM130,
                                "Station Display by COS",
                                0,
                                0,
                                {Row(), Group("Select STN COS Type"), DropList(kDisplayCosType, WS_DISABLED).Size(80, 0),
                                 End(), Group("Select COS Level"), DropList(kDisplayCosLevel, WS_DISABLED).Size(60, 0),
                                 End(), Stretch(), Button(kDisplayGetData, "Get Data", WS_DISABLED), End(),
                                 List(kDisplayStations, LVS_SINGLESEL | WS_DISABLED).Size(200, 150), Stretch()},
                                DS_CHILD_PAGE});
        // Uses the same ids for the button and the station list as PGM 130, but here Get Data
        // starts enabled while the group choice and the list start disabled. Code written for both
        // pages must not assume the same starting state.
        RegisterDialogTemplate({IDD_PGM131,
                                "Station Display by CO Group",
                                0,
                                0,
                                {Row(), Group("Select CO Group"), DropList(kDisplayCoGroup, WS_DISABLED).Size(60, 0),
                                 End(), Stretch(), Button(kDisplayGetData, "Get Data"), End(),
                                 List(kDisplayStations, LVS_SINGLESEL | WS_DISABLED).Size(200, 150), Stretch()},
                                DS_CHILD_PAGE});
    }
}
