#include "166Page.h"

#include "shell/GatewaySystem.h"

int C166Page::Send(int op, const std::vector<int>& values) {
    // The read carries the two classes too, as 0 and 0.
    const int day = values.size() > 0 ? values[0] : 0;
    const int night = values.size() > 1 ? values[1] : 0;
    return Services().SystemGateway().RequestSYSCoToCoCos(op, day, night);
}
