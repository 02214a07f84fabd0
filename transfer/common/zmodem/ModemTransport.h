#pragma once
// The modem line under a ZMODEM transfer: the call's serial line, usable only while the
// call is up. Once the line drops, writes fail and reads report the link gone at once,
// so the sessions see the loss without waiting for their read time-outs to add up.
#include <functional>

#include "ZmodemTransport.h"

class CModemTransport : public CZmodemTransport {
public:
    // line: the call's serial line, kept by the caller; lineUp: whether the call is up.
    CModemTransport(CZmodemTransport& line, std::function<bool()> lineUp);

    bool Write(const BYTE* data, int count) override;
    int Read(BYTE* buffer, int count, int timeoutMs) override;
    int Pending() override;
    void PurgeRx() override { m_line.PurgeRx(); }
    void PurgeTx() override { m_line.PurgeTx(); }
    bool IsLost() override;

private:
    CZmodemTransport& m_line;
    std::function<bool()> m_lineUp;
};
