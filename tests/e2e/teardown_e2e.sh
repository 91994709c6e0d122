#!/usr/bin/env bash
# The shared set-up and teardown end every process a test started, by its id, run the test's own
# cleanup and remove the session's folder, however the test ends: a set-up that fails half-way
# (no xrdb), and a test that fails with the program running.
# Usage: teardown_e2e.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvolin-teardown.XXXXXX")
trap 'rm -rf "$work"' EXIT
real_xvfb=$(command -v Xvfb)

# Stand-ins first on the PATH: an Xvfb that notes its id before it becomes the real one, and
# an xrdb that is missing in all but name.
mkdir -p "$work/bin"
cat >"$work/bin/Xvfb" <<SCRIPT
#!/bin/sh
echo \$\$ >>"$work/pids"
exec "$real_xvfb" "\$@"
SCRIPT
printf '#!/bin/sh\necho "xrdb: command not found" >&2\nexit 127\n' >"$work/bin/xrdb"
# The "program" of the second case: it notes its id and runs on until it is ended.
printf '#!/bin/sh\necho $$ >>"%s/pids"\nexec sleep 60\n' "$work" >"$work/program"
chmod +x "$work/bin/Xvfb" "$work/bin/xrdb" "$work/program"

# Runs a test body in a shell of its own with the library sourced; it must fail.
run_case() {
    : >"$work/pids"
    rm -rf "$work/tmp" && mkdir "$work/tmp"
    if TMPDIR="$work/tmp" PATH="$work/bin:$PATH" TARVOLIN="$work/program" \
        bash -c ". '$here/lib.sh'; $1" >"$work/case.log" 2>&1; then
        echo "FAIL: the case '$1' passed" >&2
        exit 1
    fi
    if [ -n "$(ls -A "$work/tmp")" ]; then
        echo "FAIL: the case '$1' left $(ls -A "$work/tmp")" >&2
        exit 1
    fi
    local pid alive=0
    while read -r pid; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: process $pid outlived the case '$1'" >&2
            kill "$pid"
            alive=1
        fi
    done <"$work/pids"
    [ "$alive" -eq 0 ] || exit 1
    [ "$(wc -l <"$work/pids")" -ge "$2" ] || { echo "FAIL: '$1' started too little" >&2; exit 1; }
}

run_case 'e2e_setup' 1
# With xrdb back, the set-up goes through; the test, with a cleanup of its own, then fails with
# the program running.
rm "$work/bin/xrdb"
run_case "e2e_setup; session_on_end 'echo ended >\"$work/ended\"'; start_app; sleep 0.5; fail 'on purpose'" 2
[ -s "$work/ended" ] || { echo "FAIL: the test's own cleanup did not run" >&2; exit 1; }
echo "2 passed, 0 failed"
