#!/usr/bin/env bash
# The launcher driven as a user would: add two configurations in the editor, delete one after
# the question, start the other, then start again and close without a launch.
# Usage: launcher_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
[ -n "$SHOTS" ] && screenshot "$SHOTS/launcher-empty.png"

# Add: the editor opens on "unnamed", selected, so typing replaces it.
keys alt+a
wait_window "^Tarvolin - change Config unnamed$" >/dev/null
type_text "Marker"
keys Tab
type_text "touch $E2E_TMP/started"
[ -n "$SHOTS" ] && screenshot "$SHOTS/editor.png"
keys Return
wait_gone "change Config"
expect_stored Anzahl 1
expect_stored "%200n" Marker
expect_stored "%200c" "touch $E2E_TMP/started"

keys alt+a
wait_window "change Config unnamed" >/dev/null
type_text "Doomed"
keys Return
wait_gone "change Config"
expect_stored Anzahl 2
expect_stored "%201n" Doomed

# Delete the selected new one: the question's default answer is Yes.
keys alt+d
wait_window "^Delete a Tarvolin config$" >/dev/null
keys Return
wait_gone "Delete a Tarvolin config"
expect_stored Anzahl 1
expect_stored "%201n" Doomed # keys are never deleted, only left behind

# The first one is selected now; Run starts it and the launcher ends.
[ -n "$SHOTS" ] && screenshot "$SHOTS/launcher.png"
keys alt+r
wait_exit
for _ in $(seq 50); do [ -e "$E2E_TMP/started" ] && break; sleep 0.1; done
[ -e "$E2E_TMP/started" ] || fail "the configuration's program did not run"
expect_stored "%200n" Marker

# Started again: nothing is selected, so Run does nothing; closing saves and starts nothing.
rm "$E2E_TMP/started"
start_app
wait_window "^Tarvolin by Quorvane" >/dev/null
keys alt+r
sleep 1
kill -0 "$E2E_APP" 2>/dev/null || fail "Run without a selection ended the program"
keys alt+F4
wait_exit
[ ! -e "$E2E_TMP/started" ] || fail "closing started the program"
expect_stored Anzahl 1
expect_stored "%200n" Marker
echo "1 passed, 0 failed"
