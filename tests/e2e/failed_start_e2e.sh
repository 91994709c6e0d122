#!/usr/bin/env bash
# Starts from the keyboard: a configuration whose program fails at once is reported, with what
# it wrote, and the launcher comes back on it; one whose program runs on leaves the launcher
# gone within three seconds, with the program still running and writing to the start log.
# Usage: failed_start_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

cat >"$E2E_TMP/fails" <<SCRIPT
#!/bin/sh
echo "Starting the emulator"
echo "kick.rom: no such file" >&2
exit 1
SCRIPT
chmod +x "$E2E_TMP/fails"
cat >"$E2E_TMP/longrun" <<SCRIPT
#!/bin/sh
echo \$\$ >"$E2E_TMP/sleep.pid"
echo "output of the long runner"
exec sleep 30
SCRIPT
chmod +x "$E2E_TMP/longrun"
mkdir -p "$(dirname "$CONF")"
cat >"$CONF" <<CONFIG
[configs]
Anzahl=2
%200n=Fails
%200c=$E2E_TMP/fails
%201n=Runs on
%201c=$E2E_TMP/longrun
CONFIG

visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

LOG="$XDG_CACHE_HOME/Tarvolin/last-start.log"

# The failing program: the window goes at once, then the message names the status and the
# line and shows what the program wrote, which the start log holds.
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys Down
keys Return
wait_window "^Tarvolin - start failed$" >/dev/null
visible "^Tarvolin by Quorvane" && fail "the launcher stayed open during the failed start"
[ -n "$SHOTS" ] && screenshot "$SHOTS/failed-start.png"
[ "$(cat "$LOG")" = "$(printf 'Starting the emulator\nkick.rom: no such file')" ] \
    || fail "the start log holds: $(cat "$LOG")"
expect_stored Anzahl 2 # saved on the way out, as with every launch
keys Return
wait_gone "^Tarvolin - start failed$"
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
kill -0 "$E2E_APP" 2>/dev/null || fail "the launcher ended after the report"
# The failed configuration is selected again: Edit opens on it.
keys alt+e
wait_window "^Tarvolin - change Config Fails$" >/dev/null
keys Return
wait_gone "change Config"
keys alt+F4
wait_exit
expect_stored "%200n" Fails
expect_stored "%200c" "$E2E_TMP/fails"
expect_stored "%201n" "Runs on"

# A program that runs on: the launcher is gone within three seconds, the program is not.
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys Down Down
xdotool key --clearmodifiers Return
gone=""
for _ in $(seq 30); do
    kill -0 "$E2E_APP" 2>/dev/null || { gone=yes; break; }
    sleep 0.1
done
[ -n "$gone" ] || fail "the launcher was still running three seconds after the start"
session_untrack "$E2E_APP"
E2E_APP=""
[ -s "$E2E_TMP/sleep.pid" ] || fail "the long-running program did not start"
SLEEP_PID=$(cat "$E2E_TMP/sleep.pid")
session_track "$SLEEP_PID"
kill -0 "$SLEEP_PID" 2>/dev/null || fail "the long-running program did not outlive the launcher"
# Its output outlives the launcher: a file, not a pipe whose reader is gone.
sleep 0.3
[ "$(cat "$LOG")" = "output of the long runner" ] || fail "the start log holds: $(cat "$LOG")"
visible "^Tarvolin - start failed$" && fail "a program that runs on was reported as failed"
kill "$SLEEP_PID"
session_untrack "$SLEEP_PID"
echo "2 passed, 0 failed"
