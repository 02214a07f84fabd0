#include "160Page.h"

#include "shell/CaldraApp.h"

int C160Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return GetApp()->RequestSYSAttribute1(op, bytes);
}
