/*
 * Registers the dialog templates the tools share, then the tool's own, and finally adds the
 * caption suffix to a fixed set of them.
 */
#include "TransferTemplates.h"

#include "ui/DialogTemplate.h"

void RegisterWizardDialogTemplates();
void RegisterSessionDialogTemplates();
void RegisterModemDialogTemplates();
void RegisterZmodemDialogTemplates();
void RegisterIsdnDialogTemplates();

void RegisterTransferTemplates(const char* captionSuffix, void (*registerOwn)()) {
    RegisterWizardDialogTemplates();
    RegisterSessionDialogTemplates();
    RegisterModemDialogTemplates();
    RegisterZmodemDialogTemplates();
    RegisterIsdnDialogTemplates();
    // Comes before the loop so that a tool's own templates can receive the suffix too.
    if (registerOwn) registerOwn();
    for (const UINT id : {129u, 133u, 136u, 137u, 140u, 149u, 155u, 156u, 159u, 161u, 162u}) {
        const platform::DialogTemplate* t = platform::FindDialogTemplate(id);
        // An id that has no template registered is passed over.
        if (!t) continue;
        // The template found is read-only, so a copy is changed and registered.
        platform::DialogTemplate withSuffix = *t;
        withSuffix.caption += captionSuffix ? captionSuffix : "";
        platform::RegisterDialogTemplate(std::move(withSuffix));
    }
}
