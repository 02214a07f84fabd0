#pragma once
// Pellan's software upgrade over a COM port or a modem line: the image's sum, the port,
// the console log-on, the negotiation of the upgrade service and the boot ROM check,
// then the image sent with ZMODEM, verified by the MPB (sent again after a restart when
// the sums differ) and written to its flash. The session is the step table of
// RunSerialUpgrade, run by the session machine.
#include "ControlFrame.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionContext.h"

struct UpgradeStepTexts;

class CSerialUpgrade {
public:
    // Restarts after a failed verification before the upgrade gives up.
    static constexpr int MOST_RESTARTS = 7;
    // Rounds of service, version, start and boot ROM check that end in an unanswered
    // boot ROM check, before the negotiation gives up.
    static constexpr int MOST_BOOT_ROM_ROUNDS = 3;

    explicit CSerialUpgrade(CSessionContext& context);

    // The whole session; its result is always 0 (the outcome is DataSentFlag and the log).
    int Run();

    // 1 negotiated, 0 failed or refused.
    int NegotiateSerialUpgrade();
    // 1 when the MPB confirmed the image's sum, the restart, the flash.
    int Verify();
    int Restart();
    int Flash();

private:
    static const UpgradeStepTexts& StepTexts();
    // The steps and hooks of the table.
    bool LineUp();
    int Connect();
    int LogOn();
    int SendImage();
    int RestartOrGiveUp(int next);
    int Restarted(int next);
    int Flashed(int next);
    int ClosePort();
    int Finish() { return 1; }

    CSessionContext& m_context;
    CSerialPort m_port;
    WORD m_imageSum = 0;
    int m_restarts = 0;
};

// The session of connection types 2 and 3.
int RunSerialUpgrade(CSessionContext& context);
