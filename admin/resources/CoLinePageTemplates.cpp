// The pages of category 3 (CO Line Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
// The CO line pages have no language texts of their own.
constexpr KeyedLabel kLabels[4] = {{IDC_STATIC, nullptr}, {IDC_STATIC, nullptr}, {IDC_STATIC, nullptr},
                                   {IDC_STATIC, nullptr}};
}  // namespace

void RegisterCoLineDialogTemplates() {
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM141, "CO Line Attribute l", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM142, "CO Line Attribute ll", kLabels, "CO Line Range"));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM143, "ISDN CO Line Attribute", kLabels, "CO Line Range"));
}
