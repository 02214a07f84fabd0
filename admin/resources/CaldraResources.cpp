/*
 * Gathers the registration of the shell's dialogs, menus and input dialogs behind one call.
 */
#include "CaldraResources.h"

void RegisterCaldraResources() {
    RegisterCaldraDialogTemplates();
    RegisterCaldraMenus();
    RegisterCaldraInputDialogTemplates();
}
