#!/usr/bin/env bash
# Starts Pellan beside a simulated VARO-M system, so that a software upgrade can be
# tried without a telephone system: the wizard offers the simulated system, the LAN
# link and a sample software image; press OK, then Select, type the password 1234 in
# the User Information step, press Next, then Start. The simulated system checks the
# image's sum and "flashes" it.
#
# The demo keeps its settings and files in varo/demo/ of your state folder
# (~/.local/state; transfer-demo.sh tells more); your own settings (~/.config/varo) are
# neither read nor changed. VARO_NO_SIM=1 starts Pellan alone with your own settings.
#   VARO_SIM_MODEL     VARO-S, VARO-M (default) or VARO-L (Pellan's VARO-MX)
#   VARO_SIM_PASSWORD  the administration password the simulated system accepts (default 1234)
#   VARO_SIM_MPB       the MPB software version it runs, such as 2.2Fb (default: the model's)
#   VARO_SIM_LINK      lan (default) or serial (COM1 is the simulated system's serial line)
set -u
. "$(cd "$(dirname "$0")" && pwd)/transfer-demo.sh"
# Pellan's System Types: 0 VARO-M, 1 VARO-S, 2 VARO-MX.
transfer_demo pellan "Remote SW Upgrade Applications" BINFileName image "0 1 2" "$@"
