#include "161Page.h"

#include "shell/CaldraApp.h"

int C161Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return GetApp()->RequestSYSAttribute2(op, bytes);
}
