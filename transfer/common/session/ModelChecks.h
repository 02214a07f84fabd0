#pragma once
// The checks a session makes once the system has told its version (VERSION_INF): is it
// the model the operator chose, and may this database file go to it. Every link's
// session of both tools runs them; their texts differ a little from link to link.
#include "core/CString.h"

namespace ModelChecks {

// Whose numbering of System Type, and which link's texts. The modem line is serial.
enum class Tool { Mertok, Pellan };
enum class Link { Serial, Lan, Isdn };

// The text that refuses a system of version text version for the chosen System Type,
// or null when the system is of the chosen model (or the type has no check).
const char* ModelRefusal(Tool tool, Link link, int systemType, const char* version);

// Mertok: a VARO-S system ('9' at position 2) tells its Version Type at position 3;
// 0 or 1 is stored in the profile, anything else leaves it.
void StoreVersionType(const char* version);

// Mertok's upload: the text that refuses sending a file made from a system of version
// text fileVersion to a system of version text systemVersion, or null.
const char* UploadRefusal(int systemType, const char* fileVersion, const char* systemVersion);

}  // namespace ModelChecks
