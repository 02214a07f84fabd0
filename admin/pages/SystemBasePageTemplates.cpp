// The pages of category 4 (System Base Program), one block per page; the form pages
// are laid out from their rows (so this file needs the shell, and render-dialog, which
// takes the *DialogTemplates.cpp files alone, does not draw it).
#include "PageTemplates.h"

#include "160Page.h"
#include "161Page.h"
#include "SystemBaseIds.h"
#include "ui/DialogTemplate.h"

void RegisterSystemBaseDialogTemplates() {
    platform::RegisterDialogTemplate(FormTemplate(IDD_PGM160, "System Attribute l", k160Rows));
    platform::RegisterDialogTemplate(FormTemplate(IDD_PGM161, "System Attribute ll", k161Rows));
}
