#!/usr/bin/env bash
# The editor driven with the mouse as a user would: double-click options in the palette, pick a
# file in the browser and insert it as DF0:, close with Enter, read the stored line back.
# Usage: editor_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

# The browser opens at the program's current folder.
WORK="$E2E_TMP/adf"
mkdir -p "$WORK"
: >"$WORK/disk.adf"
cd "$WORK"

start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys alt+a
editor=$(wait_window "^Tarvolin - change Config unnamed$")
type_text "Disk"
keys Tab
type_text "uae "

pointer_origin "$editor"

double_click $(row 2880 1080 0) # lstCmd(4) "Framerate 1"
double_click $(row 1500 1080 1) # lstCmd(5) "CPU speed 4"
double_click $(row 120 3300 3)  # lstCmd(6) "Joy0+Joy1"
double_click $(row 1500 1080 1) # "CPU speed 4" again takes it out
double_click $(row 1500 1080 10) # "(default=4)" is a comment and does nothing

click $(at 6180 2520 20 8) # the first file in File1: disk.adf
click $(at 7620 3420 16 10) # "DF&0:"
[ -n "$SHOTS" ] && screenshot "$SHOTS/editor-tools.png"

# The focus is back in the command line, so Enter presses OK.
keys Return
wait_gone "change Config"
expect_stored Anzahl 1
expect_stored "%200n" Disk
expect_stored "%200c" "\"uae -f 1 -J 01 -0 $WORK/disk.adf \""
echo "1 passed, 0 failed"
