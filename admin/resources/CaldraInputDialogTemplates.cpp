// The common input dialogs that every programming page may open: choices, numbers,
// ranges, texts and the check list of members.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

namespace {
// One dialog with two radio buttons; such dialogs differ only in these four values.
struct ChoiceTemplate {
    // The dialog's id, under which its template is registered.
    UINT id;
    // The title of the window, not of the group box, which reads "Status" in each of these
    // dialogs.
    const char* caption;
    // The text of the radio button IDC_CHOICE_FIRST.
    const char* first;
    // The text of the radio button IDC_CHOICE_SECOND.
    const char* second;
};
// A further two-way choice needs only a row here; the registration loops over the table.
constexpr ChoiceTemplate kChoiceTemplates[] = {
    {IDD_SET_ENABLE_DISABLE, "Set Enable/Disable", "Enable", "Disable"},
    {IDD_SET_ON_OFF, "Set On/Off", "On", "Off"},
    {IDD_SET_HOT_WARM, "Set Hot/Warm", "Hot", "Warm"},
    {IDD_SET_ATD_EXT, "Set ATD/EXT", "ATD", "EXT"},
    {IDD_SET_KEYPAD_DTMF, "Set Keypad/DTMF", "Keypad", "DTMF"},
    {IDD_SET_LONG_SHORT, "Set Long/Short", "Long", "Short"},
    {IDD_SET_AUTO_FIX, "Set Auto/Fix", "Auto", "Fix"},
    {IDD_SET_RED_CLI, "Set RED/CLI", "RED", "CLI"},
};

// A number or text under a group box that shows the dialog's label.
DialogTemplate LabelledEntry(UINT id, const char* caption, const char* label, int edit) {
    // The group has an id of its own, so code can find it and replace its label at run time.
    return {id, caption, 0, 0,
            Controls({{Group(label, IDC_INPUT_GROUP), Edit(edit, ES_AUTOHSCROLL).Size(110, 0), End()}, OkCancel()})};
}

// The range dialogs share the ids IDC_RANGE_FROM and IDC_RANGE_TO, so the same code can read any
// of them.
DialogTemplate FromTo(UINT id, const char* caption, const char* group) {
    return {id, caption, 0, 0,
            Controls({{Group(group), Label("From"), Edit(IDC_RANGE_FROM, ES_AUTOHSCROLL).Size(70, 0), Label("To"),
                       Edit(IDC_RANGE_TO, ES_AUTOHSCROLL).Size(70, 0), End()},
                      OkCancel()})};
}
}  // namespace

void RegisterCaldraInputDialogTemplates() {
    // The radio buttons have the same two ids in each dialog, so a caller handles the choice as
    // first or second, whatever the texts say.
    for (const ChoiceTemplate& c : kChoiceTemplates) {
        RegisterDialogTemplate({c.id, c.caption, 0, 0,
                                Controls({{Group("Status"), Radio(IDC_CHOICE_FIRST, c.first),
                                           Radio(IDC_CHOICE_SECOND, c.second), End()},
                                          OkCancel()})});
    }
    // For a status with more than two values: a list takes the place of the radio buttons, and the
    // group again has an id for its label.
    RegisterDialogTemplate({IDD_SET_STATUS, "Set Status", 0, 0,
                            Controls({{Group("Status", IDC_INPUT_GROUP), DropList(IDC_STATUS_LIST).Size(110, 0), End()},
                                      OkCancel()})});
    RegisterDialogTemplate(
        LabelledEntry(IDD_LOGICAL_SLOT, "Set Logical Slot Number", "Logical Station Number", IDC_LOGICAL_SLOT));
    RegisterDialogTemplate(FromTo(IDD_RANGE, "Enter Range", "Range"));

    // The check list (IDC_BUTTON_LIST) is made at run time in the space on the left.
    RegisterDialogTemplate({IDD_BUTTON_VIEW, "Button View", 198, 146,
                            {DefButton(IDOK, "OK").At(142, 4, 50, 14), Button(IDCANCEL, "Cancel").At(142, 22, 50, 14),
                             Button(IDC_SET_PRIORITY, "Set Priority").At(142, 48, 50, 14)}});

    RegisterDialogTemplate(LabelledEntry(IDD_STATION_NUMBER, "Set Station Number", "Station Number", IDC_STATION_NUMBER));
    RegisterDialogTemplate(LabelledEntry(IDD_TIMER_VALUE, "Set Timer", "Set Timer", IDC_TIMER_VALUE));
    RegisterDialogTemplate(FromTo(IDD_CO_LINE_RANGE, "Enter CO Line Range", "CO Line Range"));
    RegisterDialogTemplate(FromTo(IDD_DIGIT_RANGE, "Enter Range", "Range"));
    // Has the same edit id and the same texts as IDD_STATION_NUMBER; only the dialog id differs.
    RegisterDialogTemplate(LabelledEntry(IDD_VALUE_ENTRY, "Set Station Number", "Station Number", IDC_STATION_NUMBER));
    RegisterDialogTemplate(
        LabelledEntry(IDD_STRING_DATA, "Edit String Data(Net Number, Station Number..)", "Net Number", IDC_STRING_DATA));
}
// Names this file's templates as a set of their own, "caldra-input", apart from the shell's
// "caldra".
VARO_TEMPLATE_SET("caldra-input", RegisterCaldraInputDialogTemplates);
