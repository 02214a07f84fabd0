#pragma once
// Registers a tool's dialog templates: the shared ones and the tool's own, every caption
// followed by the tool's suffix.
void RegisterTransferTemplates(const char* captionSuffix, void (*registerOwn)());
