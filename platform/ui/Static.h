#pragma once
// A label or a read-only value; its text is the window text.
#include "UiWnd.h"

class CStatic : public CUiWnd {};
