#pragma once
// Caldra's shell templates, menus, toolbar and strings (the pages' templates stand
// beside the pages, in admin/pages). The program registers them once at
// start-up, before its first window; tests do the same in their fixtures.
void RegisterCaldraResources();
void RegisterCaldraDialogTemplates();
void RegisterCaldraMenus();
// The common input dialogs of the programming pages.
void RegisterCaldraInputDialogTemplates();
