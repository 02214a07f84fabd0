#include "163Page.h"

#include "shell/GatewaySystem.h"

int C163Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return Services().SystemGateway().RequestSYSAlarmAttribute(op, bytes);
}
