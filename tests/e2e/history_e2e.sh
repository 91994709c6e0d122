#!/usr/bin/env bash
# The list's menu and its history driven with real keys and the mouse: the Menu key, Shift+F10
# and a right click open one menu each; Sort by name from it, then Ctrl+Z, Ctrl+Y and
# Ctrl+Shift+Z, each read back from the settings file.
# Usage: history_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

mkdir -p "$(dirname "$CONF")"
cat >"$CONF" <<'CONF'
[configs]
Anzahl=3
%200n=Disk 10
%200c=uae -0 d10.adf
%201n=disk 2
%201c=uae -0 d2.adf
%202n=Alpha
%202c=uae -0 alpha.adf
CONF

names() { echo "$(stored %200n)|$(stored %201n)|$(stored %202n)"; }
expect_names() { [ "$(names)" = "$1" ] || fail "the file holds '$(names)', expected '$1'"; }

start_app
win=$(wait_window "^Tarvolin by Quorvane v1.0$")
keys Down # selects "Disk 10"

# The Menu key opens one menu: after Escape, "s" is the list's jump to a name, not the menu's
# Sort by name.
keys Menu
[ -n "$SHOTS" ] && screenshot "$SHOTS/menu-key.png"
keys Escape
keys s
expect_names "Disk 10|disk 2|Alpha"

# Shift+F10, then the menu's "Sort by name" by its access key.
keys shift+F10
[ -n "$SHOTS" ] && screenshot "$SHOTS/menu-shift-f10.png"
keys s
expect_names "Alpha|disk 2|Disk 10"

keys ctrl+z
expect_names "Disk 10|disk 2|Alpha"
keys ctrl+y
expect_names "Alpha|disk 2|Disk 10"
keys ctrl+z
keys ctrl+shift+z
expect_names "Alpha|disk 2|Disk 10"

# A right click on the first configuration selects it and opens the menu there; Move down
# (access key w) acts on it, and Ctrl+Z puts it back.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 40 80 click 3
sleep 0.5
[ -n "$SHOTS" ] && screenshot "$SHOTS/menu-right-click.png"
keys w
expect_names "disk 2|Alpha|Disk 10"
keys ctrl+z
expect_names "Alpha|disk 2|Disk 10"

keys alt+F4
wait_exit
expect_stored Anzahl 3
expect_stored "%200c" "uae -0 alpha.adf"
