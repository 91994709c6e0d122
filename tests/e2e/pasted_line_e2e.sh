#!/usr/bin/env bash
# Lines as a user pastes them from a terminal: one with a quote left open is refused with a
# message that says where, and the launcher stays; one with a single-quoted path, pasted into
# the editor from the clipboard, starts its program with that path as one argument.
# Usage: pasted_line_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

cat >"$E2E_TMP/record" <<'SCRIPT'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done >"$(dirname "$0")/mark"
SCRIPT
chmod +x "$E2E_TMP/record"
mkdir -p "$E2E_TMP/My Games"
: >"$E2E_TMP/My Games/Lotus.adf"
OPEN="$E2E_TMP/record --floppy_drive_0=\"$E2E_TMP/My Games/Lotus.adf"
mkdir -p "$(dirname "$CONF")"
cat >"$CONF" <<CONFIG
[configs]
Anzahl=1
%200n=Open quote
%200c=$OPEN
CONFIG

start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys Down Return
wait_window "^Tarvolin$" >/dev/null
[ -n "$SHOTS" ] && screenshot "$SHOTS/open-quote.png"
xdotool search --onlyvisible --name "^Tarvolin by Quorvane v1.0$" >/dev/null 2>&1 \
    || fail "the launcher went away on a line it did not start"
# The box's text is not on the X server; what it says is held by the unit tests. Here the
# program must not have run and the launcher must come back whole.
[ ! -e "$E2E_TMP/mark" ] || fail "a line with a quote left open was started: $(cat "$E2E_TMP/mark")"
keys Return
wait_gone "^Tarvolin$"
kill -0 "$E2E_APP" 2>/dev/null || fail "the launcher ended after the message"

# Add, a name, then the line pasted from the clipboard (as copied from a terminal).
LINE="$E2E_TMP/record --floppy_drive_0='$E2E_TMP/My Games/Lotus.adf' -s 'it'\\''s'"
printf '%s' "$LINE" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
session_track $!
sleep 0.5
keys alt+a
wait_window "^Tarvolin - change Config unnamed$" >/dev/null
type_text "Lotus"
keys Tab ctrl+v
keys Return
wait_gone "change Config"
expect_stored Anzahl 2
expect_stored "%201n" Lotus
expect_stored "%201c" "\"${LINE//\\/\\\\}\"" # as the settings format writes it

# The new configuration is selected: Enter starts it, and the launcher goes.
keys Return
wait_exit
for _ in $(seq 50); do [ -s "$E2E_TMP/mark" ] && break; sleep 0.1; done
expected=$(printf '%s\n' "--floppy_drive_0=$E2E_TMP/My Games/Lotus.adf" -s "it's")
[ "$(cat "$E2E_TMP/mark" 2>/dev/null)" = "$expected" ] \
    || fail "the program received: $(cat "$E2E_TMP/mark" 2>/dev/null)"
echo "1 passed, 0 failed"
