#!/usr/bin/env bash
# The last game in view across a restart: a game started from the keyboard is, at the next
# start, the row the first arrow key takes, though nothing is selected; the launcher opens at the
# size the user gave it. Both are kept in the settings file's [launcher] section, beside the
# configurations.
# Usage: launcher_state_e2e.sh path/to/tarvolin
TARVOLIN=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
e2e_setup

STARTED="$E2E_TMP/started"
mkdir -p "$(dirname "$CONF")"
{
    echo "[configs]"
    echo "Anzahl=40"
    for i in $(seq 0 39); do
        echo "%20${i}n=Game $i"
        echo "%20${i}c=sh -c \\\"echo Game $i >> $STARTED\\\""
    done
} >"$CONF"

size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
wait_started() { # the lines the started games wrote
    for _ in $(seq "$E2E_WAIT_TENTHS"); do
        [ "$(cat "$STARTED" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the games started were '$(cat "$STARTED" 2>/dev/null)', expected '$1'"
}

start_app
main=$(wait_window "^Tarvolin by Quorvane v1.0$")
xdotool windowsize "$main" 700 600
for _ in $(seq "$E2E_WAIT_TENTHS"); do
    [ "$(size_of "$main")" = 700x600 ] && break
    sleep 0.1
done
[ "$(size_of "$main")" = 700x600 ] || fail "the launcher is $(size_of "$main")"
keys Home
for _ in $(seq 25); do xdotool key --clearmodifiers Down; done
sleep 0.3
keys Return
wait_exit
wait_started "Game 25"
grep -q '^\[launcher\]$' "$CONF" || fail "no [launcher] section"
grep -q '^lastStartedName=Game 25$' "$CONF" || fail "the game started last is not kept"
grep -q '^launcherWindow=-\?[0-9]* -\?[0-9]* 700 600$' "$CONF" || fail "the launcher's size is not kept"
expect_stored Anzahl 40
expect_stored "%2025n" "Game 25"

# Nothing selected, but the game started last is the row the first key takes.
start_app
main=$(wait_window "^Tarvolin by Quorvane v1.0$")
[ "$(size_of "$main")" = 700x600 ] || fail "the launcher opened at $(size_of "$main")"
keys Return # nothing selected: nothing starts
keys Down
keys Return
wait_exit
wait_started "Game 25
Game 25"
echo "PASS"
