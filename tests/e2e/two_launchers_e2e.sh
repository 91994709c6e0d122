#!/usr/bin/env bash
# Two launchers open on one store: a copy made in the second and an add made in the first both
# stay, through either launcher's commands and closing saves; and Run on a list the other changed
# starts the configuration that was selected, wherever it now stands.
# Usage: two_launchers_e2e.sh path/to/tarvolin
TARVOLIN=$1
. "$(dirname "$0")/lib.sh"
e2e_setup

mkdir -p "$(dirname "$CONF")"
cat >"$CONF" <<'CONF'
[configs]
%200c=a
%200n=A
%201c=b
%201n=B
Anzahl=2
CONF

# Makes the launcher window of a process the active one. The window manager may leave another
# active after a request, so a click on the banner, where no control is, follows where needed.
window_of() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "^Tarvolin by Quorvane" 2>/dev/null \
            | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no launcher window of process $1"
    for _ in $(seq 10); do
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        sleep 0.2
        [ "$(xdotool getactivewindow getwindowpid 2>/dev/null)" = "$1" ] && { sleep 0.2; return; }
        xdotool mousemove --window "$id" 40 10 click 1
        sleep 0.2
        [ "$(xdotool getactivewindow getwindowpid 2>/dev/null)" = "$1" ] && { sleep 0.2; return; }
    done
    fail "the launcher of process $1 does not become active: $id, active $(xdotool getactivewindow 2>&1) of $(xdotool getactivewindow getwindowpid 2>&1)"
}

start_app
first=$E2E_APP
"$TARVOLIN" >"$E2E_TMP/second.log" 2>&1 &
second=$!
window_of "$first"
window_of "$second"

# The second copies A: the list's first arrow key selects it.
keys Down
keys alt+c
expect_stored Anzahl 3
expect_stored "%202n" A

# The first, still showing two, adds one: it reads the copy first, so the new one is the fourth.
window_of "$first"
keys alt+a
wait_window "change Config unnamed" >/dev/null
type_text "New"
keys Return
wait_gone "change Config"
expect_stored Anzahl 4
expect_stored "%202n" A
expect_stored "%203n" New

# Both close; neither closing save takes anything away.
window_of "$first"
keys alt+F4
wait_exit
window_of "$second"
keys alt+F4
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && { kill "$second"; fail "the second launcher did not end"; }
expect_stored Anzahl 4
expect_stored "%200n" A
expect_stored "%201n" B
expect_stored "%202n" A
expect_stored "%203n" New

# A stale list: the first has Gamma selected when the second deletes Alpha above it; the
# first's Run then starts Gamma, which now stands a row higher, and not Delta, now in its row.
cat >"$CONF" <<CONF
[configs]
%200c=touch $E2E_TMP/ran-alpha
%200n=Alpha
%201c=touch $E2E_TMP/ran-beta
%201n=Beta
%202c=touch $E2E_TMP/ran-gamma
%202n=Gamma
%203c=touch $E2E_TMP/ran-delta
%203n=Delta
Anzahl=4
CONF
start_app
first=$E2E_APP
"$TARVOLIN" >"$E2E_TMP/second.log" 2>&1 &
second=$!
window_of "$first"
keys Down Down Down
window_of "$second"
keys Down Delete
wait_window "Delete a Tarvolin config" >/dev/null
keys Return
expect_stored Anzahl 3
expect_stored "%200n" Beta
window_of "$first"
keys alt+r
wait_exit
for _ in $(seq 50); do [ -e "$E2E_TMP/ran-gamma" ] && break; sleep 0.1; done
[ -e "$E2E_TMP/ran-gamma" ] || fail "Run on the stale list did not start Gamma"
[ -e "$E2E_TMP/ran-delta" ] && fail "Run on the stale list started Delta"
window_of "$second"
keys alt+F4
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && { kill "$second"; fail "the second launcher did not end"; }
expect_stored Anzahl 3
echo "2 passed, 0 failed"
