#include "160Page.h"

#include "shell/GatewaySystem.h"

int C160Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes = FormBytes(values);
    return Services().SystemGateway().RequestSYSAttribute1(op, bytes);
}
