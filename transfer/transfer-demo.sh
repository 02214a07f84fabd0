# Sourced by run-mertok.sh and run-pellan.sh: starts a transfer tool beside a simulated
# VARO system, with a demo profile of the tool's own that points at it and sample files
# beside it. The demo is each user's own, in varo/demo/ of the user's state folder
# ($XDG_STATE_HOME, default ~/.local/state):
#   config/varo/  the tool's profile (XDG_CONFIG_HOME while the tool runs)
#   transfer/     the sample files, the simulated serial line and the tool's trace
#                 files (the tool is started there)
# Settings from the environment, read by transfer_demo:
#   VARO_SIM_MODEL     VARO-S, VARO-M (default) or VARO-L (the tools' VARO-MX), each also
#                      with -Hotel
#   VARO_SIM_PASSWORD  the administration password the simulated system accepts (default 1234)
#   VARO_SIM_MPB       the MPB software version it runs, such as 2.2Fb (default: the model's)
#   VARO_SIM_LINK      lan (default): the LAN link to a free transfer port of the simulated
#                      system; serial: the tool's COM1 is the simulated system's serial line
#   VARO_NO_SIM        set: the tool alone, with your own settings

# transfer_demo NAME PROFILE FILE_KEY SAMPLE TYPES [ARGS...]
#   NAME      the program beside this file (mertok, pellan)
#   PROFILE   the tool's profile name ("VARO Applications")
#   FILE_KEY  the profile key of the tool's file (DBFileName, BINFileName)
#   SAMPLE    database or image: which sample file the profile names
#   TYPES     the tool's System Type of VARO-M, VARO-S and VARO-L, as "0 2 1"
transfer_demo() {
  local name="$1" profile="$2" file_key="$3" sample="$4" types="$5"
  shift 5
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

  # Without a display Qt would abort with a long note; say plainly what is missing instead.
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run-$name: the tool needs a graphical desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set); for a window-less trial start it with QT_QPA_PLATFORM=offscreen." >&2
    return 1
  fi
  if [ -n "${VARO_NO_SIM:-}" ] || [ ! -x "$here/varo-sim" ]; then
    "$here/$name" "$@"
    return
  fi

  local model="${VARO_SIM_MODEL:-VARO-M}" link="${VARO_SIM_LINK:-lan}"
  local type connection
  local -a type_of=($types)
  case "$model" in
    VARO-M | VARO-M-Hotel) type="${type_of[0]}" ;;
    VARO-S | VARO-S-Hotel) type="${type_of[1]}" ;;
    VARO-L | VARO-L-Hotel) type="${type_of[2]}" ;;
    *) echo "run-$name: unknown model $model (VARO-S, VARO-M or VARO-L, each also with -Hotel; the tool's VARO-MX is VARO-L)" >&2; return 1 ;;
  esac
  case "$link" in
    lan) connection=1 ;;
    serial) connection=2 ;;
    *) echo "run-$name: unknown link $link (lan or serial)" >&2; return 1 ;;
  esac

  local root="${XDG_STATE_HOME:-${HOME:-/tmp}/.local/state}/varo/demo"
  local demo="$root/transfer"
  mkdir -p "$demo" || return 1
  local -a sim_args=(--model "$model" --password "${VARO_SIM_PASSWORD:-1234}")
  [ -n "${VARO_SIM_MPB:-}" ] && sim_args+=(--mpb-version "$VARO_SIM_MPB")

  # The sample files are made once per model; a download may write over its database.
  local database="$demo/SAMPLE-$model.USR" image="$demo/SAMPLE.BIN"
  if [ ! -f "$database" ] || [ ! -f "$image" ]; then
    "$here/varo-sim" "${sim_args[@]}" --write-database "$database" --write-image "$image" || return 1
  fi
  local file="$database"
  [ "$sample" = image ] && file="$image"

  local line="$demo/varo-sim-line"
  [ "$link" = serial ] && sim_args+=(--pty "$line")
  local sim_log
  sim_log="$(mktemp)"
  "$here/varo-sim" "${sim_args[@]}" --port 0 --transfer-port 0 >"$sim_log" 2>&1 &
  local sim_pid=$!
  trap "kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null; rm -f '$sim_log'" EXIT

  # varo-sim tells its transfer port last: "varo-sim: transfer service on port PORT". It is
  # awaited while varo-sim runs (a crowded machine starts it slowly), for minutes at most.
  local port="" until=$((SECONDS + 300))
  while :; do
    port="$(sed -n 's/^varo-sim: transfer service on port \([0-9]*\)$/\1/p' "$sim_log")"
    [ -n "$port" ] && break
    kill -0 "$sim_pid" 2>/dev/null && [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  if [ -z "$port" ]; then
    echo "run-$name: the simulated system did not start:" >&2
    cat "$sim_log" >&2
    return 1
  fi
  if [ "$link" = serial ]; then
    echo "run-$name: simulated $model on the serial line $line (the tool's COM1)"
  else
    echo "run-$name: simulated $model on 127.0.0.1, transfer port $port"
  fi
  echo "run-$name: the password is ${VARO_SIM_PASSWORD:-1234}; the sample file is $file"

  export XDG_CONFIG_HOME="$root/config"
  mkdir -p "$XDG_CONFIG_HOME/varo"
  # The profile as the tool's wizard leaves it (keys with a space are stored with %20).
  cat >"$XDG_CONFIG_HOME/varo/$profile.ini" <<EOF
[Information]
Connection%20Type=$connection
System%20Type=$type
UpDown%20Select=1

[COMConfiguration]
PortNumber=0
COM1%20Device=$line

[IP_Section]
IP1=127.0.0.1
IPORDER=0

[UserInfoConfiguration]
$file_key=$file
EOF
  export VARO_TRANSFER_PORT="$port"
  cd "$demo" || return 1
  "$here/$name" "$@"
}
