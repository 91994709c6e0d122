#!/usr/bin/env bash
# "./build.sh start" on a fresh build folder builds the program alone, none of the tests, and
# starts it; the test ends the started program by its process id, and leaves nothing behind.
# Usage: start_check.sh path/to/source
set -euo pipefail
source_dir=$1
. "$(dirname "$0")/../x_session.sh"
session_home build-start
work=$SESSION_DIR
fail() { echo "FAIL: $*" >&2; exit 1; }

BUILD_DIR="$work/build" QT_QPA_PLATFORM=offscreen "$source_dir/build.sh" start \
    >"$work/build.log" 2>&1 &
pid=$!
session_track "$pid"
started=""
# build.sh becomes the program (exec): the same process id, another name.
for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || fail "build.sh ended without starting the program"
    [ "$(ps -o comm= -p "$pid")" = tarvolin ] && { started=yes; break; }
    sleep 0.5
done
[ -n "$started" ] || fail "the program was not started within five minutes"
[ -x "$work/build/tarvolin" ] || fail "no program in the build folder"
tests=$(find "$work/build" -name 'tst_*' -type f -perm -u+x | wc -l)
[ "$tests" -eq 0 ] || fail "$tests test programs were built as well"
echo "1 passed, 0 failed"
