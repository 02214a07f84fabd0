#include "161Page.h"

#include "shell/GatewaySystem.h"

int C161Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return Services().SystemGateway().RequestSYSAttribute2(op, bytes);
}
