#pragma once
// Sample dialogs and pages in both layouts, ids 9401 to 9407.
void RegisterSampleDialogTemplates();
