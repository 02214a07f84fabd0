// Sample templates: the pictures of the tests and the render tool's "samples" set.
#include "SampleDialogTemplates.h"

#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

// Templates with size 0, 0 are laid out automatically, while the one with a size places each
// control with At. In the automatic ones Group and Row open a container that takes the following
// controls until its End, so each needs exactly one End. Where Controls gets two lists, the first
// is the body and the second the buttons. RenderTest finds the templates and some of their
// controls by number, so ids must change in both places.
void RegisterSampleDialogTemplates() {
    // Automatic layout: groups, form rows, a row with a button, a check box, buttons.
    RegisterDialogTemplate(
        {9401, "User Information - Mertok VAROM/VAROMX/VAROS B.0Bd", 0, 0,
         Controls({{Group("Remote Site Info"), Label("&System"), Value(1000, "VARO-M"), Label("IP Address :", 1055),
                    Combo(1073), Label("&Admin Password :"), Edit(1003, ES_PASSWORD).Size(60, 0), Label("Serial P&ort"),
                    DropList(1062), Label("&Baud Rate"), DropList(1061), End(), Group("File Info"),
                    Label("Database File :"), Row(), Edit(1002), Button(1004, "Browse"), End(),
                    Check(1069, "Reset VARO system after uploading DB successfully"), End()},
                   {Button(3, "&Test Method", WS_DISABLED), Button(4, "S&ettings"), DefButton(IDOK, "&Next"),
                    Button(IDCANCEL, "&Quit")}})});
    // A flat list is enough here: there is no group, no row and no list of buttons.
    RegisterDialogTemplate({9402, "Communicating with VARO System...", 0, 0,
                            {Animate(1274), Label("Now send command to VARO System", 1335, SS_CENTER)}});
    RegisterDialogTemplate({9403, "Enter Range", 0, 0,
                            Controls({{Group("Range"), Label("From"), Edit(1238, ES_NUMBER).Size(50, 0), Label("To"),
                                       Edit(1239, ES_NUMBER).Size(50, 0), End()},
                                      OkCancel()})});
    // Placed layout in dialog units, as a resource script places controls.
    RegisterDialogTemplate({9404, "VARO-Series Caldra", 190, 76,
                            {Group("Enter Password", 1603).At(7, 7, 176, 40), Label("Password :").At(16, 24, 44, 10),
                             Edit(1266, ES_PASSWORD).At(64, 22, 70, 13), DefButton(IDOK, "OK").At(7, 55, 54, 14),
                             Button(IDCANCEL, "Cancel").At(68, 55, 54, 14), Button(1154, "Setting").At(129, 55, 54, 14)}});
    // The Row around the first two groups sets them beside each other. Of the two Ends after
    // control 1273, the first closes "System Info" and the second closes that Row, so "File
    // Transfer" starts below.
    RegisterDialogTemplate(
        {9405, "Progress & Information - Upgrade VAROM/VAROMX/VAROS B.0Be", 0, 0,
         Controls({{Row(), Group("User Info"), Label("File Name", 1063), Value(1265, "C:\\VARO\\MPB22AH.BIN"),
                    Label("IP Address :", 1056), Value(1001, "192.168.0.10"), End(), Group("System Info"),
                    Label("System"), Value(1011, "VARO-M"), Label("Ver."), Value(1015, "2.2Ah"), Label("Status"),
                    Value(1272, "BEGINNING"), Label("Retry"), Value(1273, "0"), End(), End(), Group("File Transfer"),
                    Label("Total"), Value(1268, "1048576"), Label("Current"), Value(1269, "262144"), Progress(1262),
                    End()},
                   {Button(1012, "&Start"), Button(1018, "&Back"), Button(1028, "&Monitor"), Button(1020, "&Quit")}})});
    // DS_CHILD_PAGE marks a template used as a page of a property sheet, not as a window of its
    // own. Each Stretch stands before a button and takes up the free space of its row there.
    RegisterDialogTemplate({9406, "Station Attribute l", 0, 0,
                            {Group("Range"), Row(), Label("From"), Value(1257, "100"), Label("To"), Value(1258, "131"),
                             Stretch(), Button(1122, "Setting"), End(), End(), Group("Status"), List(1118).Size(230, 130),
                             Row(), Stretch(), Button(1123, "Setting Status"), End(), End()},
                            DS_CHILD_PAGE});
    // This page holds nothing but a list, and the list has no Size, unlike the 230 by 130 one of
    // 9406.
    RegisterDialogTemplate({9407, "Station Attribute ll", 0, 0, {List(1118)}, DS_CHILD_PAGE});
}

// RenderTest does not go through this set; it calls the function itself in SetUp.
VARO_TEMPLATE_SET("samples", RegisterSampleDialogTemplates);
