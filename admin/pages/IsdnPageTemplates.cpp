// The pages of category 6 (ISDN System Base Program) and their entry dialogs, one block
// per page. They are laid out with the families' templates of the shell, so this file is
// not one of the template sets render-dialog draws on its own.
#include "PageTemplates.h"

#include "200Page.h"
#include "201Page.h"
#include "202Page.h"
#include "IsdnIds.h"
#include "shell/EntryTablePage.h"
#include "ui/DialogTemplate.h"

#include <vector>

using namespace platform;

namespace {
// PGM 200: the controls in two columns, each with its label, in the order of the item's
// own description; the dial codes are plain edits ("*" and "#" pass into the CO
// attendant code), the station a number edit.
DialogTemplate Page200() {
    using namespace dlg;
    auto list = [](int id) {
        for (const FormRow& row : k200Rows)
            if (row.id == id) return std::vector<ControlTemplate>{Label(row.label), DropList(id).Size(110, 0)};
        return std::vector<ControlTemplate>{};
    };
    auto edit = [](const char* label, int id, int width) {
        return std::vector<ControlTemplate>{Label(label), Edit(id, ES_AUTOHSCROLL).Size(width, 0)};
    };
    return {IDD_PGM200,
            "ISDN Attributes 1",
            0,
            0,
            Controls({{Row(), Group("")},
                      list(kAocList),
                      edit("CO ATD Code", kCoAttendantCode, 30),
                      list(kIncomingPrefixList),
                      list(kOutgoingPrefixList),
                      list(kLineTypeList),
                      list(kCliPrintList),
                      {End(), Group("")},
                      edit("International Acc Code", kInternationalCode, 40),
                      list(kSubAddressList),
                      edit("My Area Code", kAreaCode, 50),
                      edit("My Area Prefix Code", kAreaPrefixCode, 40),
                      list(kDidNameList),
                      edit("PC Application Station", kPcApplicationStation, 40),
                      {End(), End(), Stretch()}}),
            DS_CHILD_PAGE};
}
}  // namespace

void RegisterIsdnDialogTemplates() {
    RegisterDialogTemplate(Page200());
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM201, "COLP Table", k201Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_COLP_DIGIT, "Enter COLP Digit", k201Fields));
    RegisterDialogTemplate(EntryTableTemplate(IDD_PGM202, "MSN Table", k202Table));
    RegisterDialogTemplate(EntryDialogTemplate(IDD_MSN_ENTRY, "MSN Table", k202Fields));
}
