#!/usr/bin/env bash
# Starts Mertok beside a simulated VARO-M system, so that a database transfer can be
# tried without a telephone system: the wizard offers the simulated system, the LAN
# link and a download into a sample database file; press OK, then Select, type the
# password 1234 in the User Information step, press Next, then Start.
#
# The demo keeps its settings and files in varo/demo/ of your state folder
# (~/.local/state; transfer-demo.sh tells more); your own settings (~/.config/varo) are
# neither read nor changed. VARO_NO_SIM=1 starts Mertok alone with your own settings.
#   VARO_SIM_MODEL     VARO-S, VARO-M (default) or VARO-L (Mertok's VARO-MX)
#   VARO_SIM_PASSWORD  the administration password the simulated system accepts (default 1234)
#   VARO_SIM_MPB       the MPB software version it runs, such as 2.2Fb (default: the model's)
#   VARO_SIM_LINK      lan (default) or serial (COM1 is the simulated system's serial line)
set -u
. "$(cd "$(dirname "$0")" && pwd)/transfer-demo.sh"
# Mertok's System Types: 0 VARO-M, 1 VARO-MX, 2 VARO-S.
transfer_demo mertok "VARO Applications" DBFileName database "0 2 1" "$@"
