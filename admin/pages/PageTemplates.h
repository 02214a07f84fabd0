#pragma once
// The templates of the programming pages, one function per category, each in its
// category's *Templates.cpp beside the pages; the page registry registers a page's
// templates before it makes the page (PgmPages.cpp names each page's function).
void RegisterPreProgrammedDialogTemplates();
void RegisterStationDialogTemplates();
void RegisterCoLineDialogTemplates();
void RegisterSystemBaseDialogTemplates();
void RegisterStationGroupDialogTemplates();
void RegisterIsdnDialogTemplates();
void RegisterNetworkDialogTemplates();
void RegisterVoipDialogTemplates();
void RegisterNationSpecificDialogTemplates();
void RegisterHotelDialogTemplates();
void RegisterTablesDialogTemplates();
void RegisterMaintenanceDialogTemplates();
