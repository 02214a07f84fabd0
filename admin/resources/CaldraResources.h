#pragma once
// Caldra's templates, menus, toolbar and strings. The program registers them once at
// start-up, before its first window; tests do the same in their fixtures.
void RegisterCaldraResources();
void RegisterCaldraDialogTemplates();
void RegisterCaldraMenus();
// The common input dialogs of the programming pages.
void RegisterCaldraInputDialogTemplates();
// The programming pages, one function per category.
void RegisterPreProgrammedDialogTemplates();
void RegisterStationDialogTemplates();
void RegisterCoLineDialogTemplates();
void RegisterSystemBaseDialogTemplates();
void RegisterIsdnDialogTemplates();
