#!/bin/sh
# Runs a program of the Windows build under Wine: the build's tool that writes the icons, and
# the tests. Usage: wine-run.sh QT_BIN_FOLDER PROGRAM.exe [ARGUMENT...]
# Wine hands Windows programs no QT_* variable of ours (a Linux Qt's settings would mislead a
# Windows Qt) but passes WINEQT_X on as QT_X, so each is passed on that way; Qt's and MinGW's
# DLLs are found through WINEPATH, as through PATH on Windows.
set -eu
qt_bin=$1
shift
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
WINEPATH="Z:$qt_bin;Z:$runtime;Z:$threads${WINEPATH:+;$WINEPATH}"
export WINEPATH
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done
# The second run of the tests is on Qt's own Windows platform, which Wine draws in X.
[ "${TARVOLIN_WINE_PLATFORM:-}" != windows ] || export WINEQT_QPA_PLATFORM=windows
# QtTest writes to the debugger, which nobody reads here, unless told to use standard error;
# the offscreen platform finds fonts only in a folder it is given.
export WINEQT_FORCE_STDERR_LOGGING=1
# As the program's own start does (runLauncher): the test programs have mains of their own, and
# a pattern matched beside the window's thread hung their end now and then.
export WINEQT_ENABLE_REGEXP_JIT=0
[ -n "${WINEQT_QPA_FONTDIR:-}" ] || export WINEQT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/dejavu"
export WINEDEBUG="${WINEDEBUG:--all}"
# The Wine processes a program starts (the server, the session's services and desktop, the host
# of a console) inherit its output and may outlive it: on a pipe of CTest's, the test would then
# last until they end, which a persistent server or a console host that stays never does. So the
# program writes to a file of its own, shown as it grows, and this script ends with the program.
log=$(mktemp "${TMPDIR:-/tmp}/tarvolin-wine-output.XXXXXX")
trap 'rm -f "$log"' EXIT
wine "$@" >"$log" 2>&1 &
program=$!
tail -f -n +1 -s 0.1 --pid="$program" "$log"
status=0
wait "$program" || status=$?
exit "$status"
