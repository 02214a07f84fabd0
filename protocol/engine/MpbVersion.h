#pragma once
// The MPB version text of the system logged on to, as the last version reply
// delivered it, and the comparison the request builders and receivers use to choose
// a layout. Readers on any thread see the old text or the new one whole.
#include "core/Collections.h"
#include "core/CString.h"

CByteArray GetMpbVersionBuffer();
void SetMpbVersionBuffer(const CByteArray& text);

// 1 when the stored version is at least version ("2.2Fb"), else 0; 0 while no text,
// or too short a text, is stored.
int IsMpbVersionAtLeast(CString version);
