#include "CaldraResources.h"

void RegisterCaldraResources() {
    RegisterCaldraDialogTemplates();
    RegisterCaldraMenus();
    RegisterCaldraInputDialogTemplates();
    RegisterPreProgrammedDialogTemplates();
    RegisterStationDialogTemplates();
    RegisterCoLineDialogTemplates();
    RegisterSystemBaseDialogTemplates();
    RegisterIsdnDialogTemplates();
}
