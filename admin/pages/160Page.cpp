/*
 * Sends the form's values as bytes; if they cannot be formed, returns -1 unsent.
 */
#include "160Page.h"

#include "shell/GatewaySystem.h"

int C160Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().SystemGateway().RequestSYSAttribute1(op, *bytes) : -1;
}
