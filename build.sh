#!/usr/bin/env bash
# Sets up a Debian 12 machine for the suite, builds it, then runs it or its tests.
#   ./build.sh run    build and start Caldra beside a simulated VARO system
#   ./build.sh test   build with sanitizers and run every test
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-run}

# Caldra is a desktop program: without a display, say so before anything is installed or built.
if [ "$what" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "build.sh: Caldra needs a graphical desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set); for a window-less trial run QT_QPA_PLATFORM=offscreen ./build.sh run." >&2
  exit 1
fi

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libcapi20-dev lrzsz socat ccache gdb fonts-dejavu-core fonts-nanum)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
case "$what" in
  run)
    # A configured tree reconfigures itself when a CMake file changes.
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARO_BUILD_TESTS=OFF
    cmake --build build -j "$jobs"
    exec build/bin/run-caldra.sh
    ;;
  test)
    [ -f build-test/build.ninja ] || cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARO_SANITIZE=ON
    cmake --build build-test -j "$jobs"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
