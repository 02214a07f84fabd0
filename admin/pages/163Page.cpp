#include "163Page.h"

#include "shell/CaldraApp.h"

int C163Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return GetApp()->RequestSYSAlarmAttribute(op, bytes);
}
