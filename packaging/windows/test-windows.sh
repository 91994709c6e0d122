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

# The whole run in a session of its own (tests/x_session.sh): a private home, and a Wine prefix
# inside it that is made for the run and removed with it, so that neither the user's home nor
# a ~/.wine is touched and no test meets what an earlier run left in the registry.
. "$source_dir/tests/x_session.sh"
session_home windows
export WINEPREFIX="$SESSION_DIR/wine"
export WINEDEBUG=-all
export WINEARCH=win64
# Every Wine process of this prefix, and its server, ends with the run.
session_on_end session_end_wine

qt_prefix=$("$here/build-qt.sh" | tail -n 1) || failed "no Qt for MinGW: build-qt.sh says why above"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    || failed "configuring $build_dir failed; CMake's output is above"
build_dir=$(cd "$build_dir" && pwd)
# No display yet: Wine then makes the prefix without asking to install Mono or Gecko.
DISPLAY= wineboot -i >"$build_dir/wineboot.log" 2>&1 && wineserver -w \
    || failed "wineboot made no Wine prefix $WINEPREFIX; its log is $build_dir/wineboot.log"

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

# The same tests on the windows platform, on an X server with a window manager, as a desktop
# has; Wine draws the windows there, and the windows tests take the focus in turn, one at a
# time. A Wine session keeps the display it started with, so a new one starts on this one.
x_session_start windows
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
