#!/usr/bin/env bash
# Starts Caldra beside a simulated VARO-M system on loopback, so the program can be
# tried without a telephone system: press OK in the password dialog to log on.
#
# The demo is each user's own, in varo/demo/ of the user's state folder
# ($XDG_STATE_HOME, default ~/.local/state): its settings in config/, with the LAN link
# and the server history pointing at the simulated system, and Caldra is started in
# caldra/, which keeps its trace files. Your own settings (~/.config/varo) are neither
# read nor changed. VARO_NO_SIM=1 starts Caldra alone with your own settings, to reach
# a real system (see README).
#   VARO_SIM_MODEL     VARO-S, VARO-M (default) or VARO-L, each also with -Hotel
#   VARO_SIM_PASSWORD  the administration password the simulated system accepts (default 1234)
#   VARO_SIM_PORT      the simulated system's TCP port (default: any free port)
#   VARO_SIM_MPB       the MPB software version it runs, such as 2.2Fb (default: the model's)
set -u
here="$(cd "$(dirname "$0")" && pwd)"

# Without a display Qt would abort with a long note; say plainly what is missing instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-caldra: Caldra needs a graphical desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set); for a window-less trial start it with QT_QPA_PLATFORM=offscreen." >&2
  exit 1
fi

if [ -n "${VARO_NO_SIM:-}" ] || [ ! -x "$here/varo-sim" ]; then
  exec "$here/caldra" "$@"
fi

model="${VARO_SIM_MODEL:-VARO-M}"
case "$model" in
  VARO-S | VARO-M | VARO-L | VARO-S-Hotel | VARO-M-Hotel | VARO-L-Hotel) ;;
  *) echo "run-caldra: unknown model $model (VARO-S, VARO-M or VARO-L, each also with -Hotel)" >&2; exit 1 ;;
esac
sim_args=(--model "$model" --password "${VARO_SIM_PASSWORD:-1234}" --port "${VARO_SIM_PORT:-0}")
[ -n "${VARO_SIM_MPB:-}" ] && sim_args+=(--mpb-version "$VARO_SIM_MPB")
sim_log="$(mktemp)"
"$here/varo-sim" "${sim_args[@]}" >"$sim_log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; rm -f "$sim_log"' EXIT

# varo-sim says where it listens once it does: "varo-sim: VARO-M listening on 127.0.0.1:PORT".
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^varo-sim: .* listening on [0-9.]*:\([0-9]*\)$/\1/p' "$sim_log")"
  [ -n "$port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "run-caldra: the simulated system did not start:" >&2
  cat "$sim_log" >&2
  exit 1
fi
echo "run-caldra: simulated $model on 127.0.0.1:$port; press OK in the password dialog to log on"

demo="${XDG_STATE_HOME:-${HOME:-/tmp}/.local/state}/varo/demo"
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$XDG_CONFIG_HOME/varo" "$demo/caldra" || exit 1
# The profile as Caldra's LAN settings leave it (keys with a space are stored with %20).
cat >"$XDG_CONFIG_HOME/varo/Caldra for VARO Series.ini" <<EOF
[ConnectType]
SavedConnectionType=0

[Server]
History%200=127.0.0.1
EOF
export VARO_LAN_PORT="$port"
cd "$demo/caldra" || exit 1
"$here/caldra" "$@"
