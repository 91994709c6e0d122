#!/usr/bin/env bash
# Builds Tarvolin for 64-bit Windows with MinGW-w64 against the Qt that build-qt.sh made, and
# runs its unit and GUI tests under Wine: on the offscreen platform, then on Qt's windows
# platform, drawn by Wine in an X server of the test's own.
#   packaging/windows/test-windows.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=$1
jobs=${TARVOLIN_JOBS:-$(nproc)}

qt_prefix=$("$here/build-qt.sh" | tail -n 1)
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake"

# A Wine prefix of the build's own: the tests' registry keys and files stay inside it, and no
# user's ~/.wine is touched. It is made once; wineboot's first run takes most of a minute.
export WINEPREFIX="$(cd "$build_dir" && pwd)/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
pids=()
finish() {
    local status=$?
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    # Every Wine process of this prefix, and its server, ends with the run.
    wineserver -k 2>/dev/null || true
    exit "$status"
}
trap finish EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # No display yet: Wine then makes the prefix without asking to install Mono or Gecko.
    DISPLAY= wineboot -i >/dev/null 2>&1
    wineserver -w
fi

cmake --build "$build_dir" --parallel "$jobs"

cd "$build_dir"
ctest --output-on-failure --parallel "$jobs" --timeout 300

# The same tests on the windows platform, in a private X server; Wine draws the windows there.
# A Wine session keeps the display it started with, so the one of the first run ends first.
wineserver -k 2>/dev/null || true
tmp=$(mktemp -d /tmp/tarvolin-wine.XXXXXX)
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$tmp/display" \
    >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
# A window manager, as a desktop has; the windows tests take the focus in turn, one at a time.
openbox >/dev/null 2>&1 &
pids+=($!)
rm -rf "$tmp"
TARVOLIN_WINE_PLATFORM=windows ctest --output-on-failure --timeout 300 --label-regex '^gui$'

# The packages a Windows user takes: the zip, and the installer where NSIS is at hand.
wineserver -k 2>/dev/null || true
cpack -B "$PWD/packages" >/dev/null
ls -l packages/*.zip packages/*.exe 2>/dev/null || true
