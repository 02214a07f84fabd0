#include "SerialDataPhase.h"

#include <memory>
#include <vector>

#include "SessionState.h"
#include "common/app/TransferTool.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/wizard/WizardRules.h"
#include "common/zmodem/ModemTransport.h"
#include "common/zmodem/RingTransport.h"
#include "common/zmodem/ZmodemDlg.h"

TransportCode SerialTransportOf(int connectionType) {
    return connectionType == LINK_MODEM ? TRANSPORT_MODEM : TRANSPORT_SERIAL;
}

int RunSerialDataPhase(CSessionContext& context, CSerialPort& port, const SerialDataRequest& request,
                       ZmodemResult* result) {
    // Mertok reads what its watch thread put into the ring; Pellan reads the port itself.
    std::unique_ptr<CSerialTransport> line;
    if (CurrentTool().id == ControlFrame::Tool::Mertok) line = std::make_unique<CRingTransport>(port, TheRingBuffer());
    else line = std::make_unique<CSerialTransport>(port);
    // The read that took the last control frame may have brought the far end's opening
    // with it (sent back to back with START_ACK): those bytes start the transfer.
    CSessionBuffer& held = SessionReceiveBuffer();
    std::vector<BYTE> opening(size_t(held.Count()));
    opening.resize(size_t(held.Take(opening.data(), int(opening.size()))));
    line->Hold(std::move(opening));
    CZmodemTransport* link = line.get();
    std::unique_ptr<CModemTransport> modem;
    if (request.transport == TRANSPORT_MODEM) {
        modem = std::make_unique<CModemTransport>(*line, [] { return ModemLineUp != 0; });
        link = modem.get();
    }
    ZmodemRegion region;
    region.offset = std::int32_t(request.offset);
    region.size = std::int32_t(request.size);
    ZmodemResult outcome;
    const int code = request.send
                         ? RunZmodemSend(context, link, request.fileName, request.transport, outcome, region)
                         : RunZmodemReceive(context, link, request.fileName, request.transport, outcome, region);
    if (result) *result = outcome;
    return code;
}
