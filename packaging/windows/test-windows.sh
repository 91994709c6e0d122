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

# Each step that fails says so, and where its output is.
failed() {
    echo "test-windows.sh: $1" >&2
    exit 1
}
tests_failed() {
    failed "$1 failed; their output is above, and in $build_dir/Testing/Temporary/LastTest.log"
}

qt_prefix=$("$here/build-qt.sh" | tail -n 1) || failed "no Qt for MinGW: build-qt.sh says why above"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    || failed "configuring $build_dir failed; CMake's output is above"
build_dir=$(cd "$build_dir" && pwd)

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
    DISPLAY= wineboot -i >"$build_dir/wineboot.log" 2>&1 && wineserver -w \
        || failed "wineboot made no Wine prefix $WINEPREFIX; its log is $build_dir/wineboot.log"
fi

cmake --build "$build_dir" --parallel "$jobs" \
    || failed "building $build_dir failed; the compiler's output is above"

# One Wine server for a whole run of the tests, started here on the display of that run. Debian's
# server ends the moment the prefix's last program ends, so between tests it would end and start
# again, and a test starting in that moment finds its session going down, where a window or a
# program it starts can fail before the test has run. The session's own processes start here
# too, with no test's output to keep open.
start_wine_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    local log=$build_dir/wine-session.log
    wineserver -p </dev/null >>"$log" 2>&1 \
        || failed "no Wine server for $WINEPREFIX; its output is in $log"
    wine cmd /c exit </dev/null >>"$log" 2>&1 \
        || failed "Wine starts nothing in $WINEPREFIX; its output is in $log"
}

cd "$build_dir"
start_wine_session
ctest --output-on-failure --parallel "$jobs" --timeout 300 --label-exclude '^wine-e2e$' \
    || tests_failed "the Windows tests on the offscreen platform"
# The packages' end-to-end tests end the session and start one of their own in their own X
# server.
ctest --output-on-failure --timeout 300 --label-regex '^wine-e2e$' \
    || tests_failed "the Windows packages' end-to-end tests"

# The same tests on the windows platform, in a private X server; Wine draws the windows there.
# A Wine session keeps the display it started with, so a new one starts on this one.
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
start_wine_session
TARVOLIN_WINE_PLATFORM=windows ctest --output-on-failure --timeout 300 --label-regex '^gui$' \
    || tests_failed "the Windows GUI tests on the windows platform"

# The packages a Windows user takes: the zip, and the installer where NSIS is at hand.
wineserver -k 2>/dev/null || true
cpack -B "$PWD/packages" >packages.log 2>&1 || {
    tail -n 20 packages.log >&2
    failed "cpack made no packages; its log is $PWD/packages.log"
}
ls -l packages/*.zip packages/*.exe 2>/dev/null || true
