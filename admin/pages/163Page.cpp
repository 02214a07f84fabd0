/*
 * Hands the alarm settings to the gateway as bytes, or returns -1 without them.
 */
#include "163Page.h"

#include "shell/GatewaySystem.h"

int C163Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().SystemGateway().RequestSYSAlarmAttribute(op, *bytes) : -1;
}
