/*
 * Converts the form's values and passes them on; without bytes nothing is requested.
 */
#include "161Page.h"

#include "shell/GatewaySystem.h"

int C161Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().SystemGateway().RequestSYSAttribute2(op, *bytes) : -1;
}
