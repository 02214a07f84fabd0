#pragma once
// The document behind a category window: the data live in the system, not here.
#include "ui/Document.h"

class CCaldraDoc : public CDocument {};
