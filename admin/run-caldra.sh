#!/usr/bin/env bash
# Starts Caldra beside a simulated VARO-M system on loopback, so the program can be
# tried without a telephone system. Point Caldra at a real system by entering its
# address in the LAN settings instead (see README).
here="$(cd "$(dirname "$0")" && pwd)"
sim_pid=""
if [ -x "$here/varo-sim" ] && [ -z "${VARO_NO_SIM:-}" ]; then
  "$here/varo-sim" --model VARO-M --port "${VARO_SIM_PORT:-5103}" &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null' EXIT
fi
"$here/caldra" "$@"
