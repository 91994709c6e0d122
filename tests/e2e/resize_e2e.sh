#!/usr/bin/env bash
# Both windows grown under the window manager, as a user grows them: the launcher's list then
# shows rows that were out of view, and a click picks one of them; the editor opens at the
# folder of the configuration's disks, and its grown file list shows files that were out of
# view before. A double-click on the title bar maximizes the launcher; no window gets smaller
# than it opened.
# Usage: resize_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$(realpath "$1")
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

DISKS="$E2E_TMP/Disks"
mkdir -p "$DISKS" "$(dirname "$CONF")"
for i in $(seq -w 0 39); do touch "$DISKS/disk$i.adf"; done
{
    echo "[configs]"
    echo "Anzahl=40"
    for i in $(seq -w 0 39); do
        echo "%20$((10#$i))n=Game $i"
        echo "%20$((10#$i))c=uae -0 $DISKS/disk$i.adf"
    done
} >"$CONF"
cd "$E2E_TMP" # the current folder holds no disks: the editor must find them from the line

size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
wait_size() { # id WxH
    for _ in $(seq "$E2E_WAIT_TENTHS"); do
        [ "$(size_of "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    fail "window $1 is $(size_of "$1"), expected $2"
}

start_app
main=$(wait_window "^Tarvolin by Quorvane v1.0$")
wait_size "$main" 487x281
# The client area's size is asked for; no smaller than the opening size is granted.
xdotool windowsize "$main" 300 200
sleep 0.5
[ "$(size_of "$main")" = 487x281 ] || fail "the launcher shrank to $(size_of "$main")"
xdotool windowsize "$main" 700 600
wait_size "$main" 700x600

# The list's head is at 1080 twips and its foot, at the opening size, at 3480: 232 pixels, ten
# rows. A click far below that picks a row that was out of view, and Copy appends it.
pointer_origin "$main"
click $((X + 100)) $((Y + 72 + 400))
keys alt+c
expect_stored Anzahl 41
copied=$(stored "%2040n")
[[ $copied =~ ^Game\ ([0-9]+)$ ]] || fail "the copy is named '$copied'"
[ "$((10#${BASH_REMATCH[1]}))" -ge 12 ] || fail "the row clicked, $copied, was in view before"
original=$((10#${BASH_REMATCH[1]}))
[ -n "$SHOTS" ] && window_shot "$main" "$SHOTS/launcher-grown.png"

# Copy leaves the original selected. The editor on it opens at its disks' folder (the current
# folder holds none); grown, its file list reaches far lower.
keys F2
editor=$(wait_window "^Tarvolin - change Config $copied$")
wait_size "$editor" 581x338
xdotool windowsize "$editor" 900 700
wait_size "$editor" 900x700
pointer_origin "$editor"
# The file list's head is at 2520 twips (168 pixels) and gains half of the 362 added pixels in
# height, its foot all of them: at the opening size it ended at 302.
sleep 0.5
double_click $((X + 412 + 40)) $((Y + 168 + 181 + 300))
[ -n "$SHOTS" ] && window_shot "$editor" "$SHOTS/editor-grown.png"
keys Return
wait_gone "change Config"
# Whichever way the file went in, the line names one disk more, and one that was out of view
# before.
line=$(stored "%20${original}c")
mapfile -t disks < <(grep -o 'disk[0-9]*\.adf' <<<"$line" | tr -dc '0-9\n')
[ "${#disks[@]}" -eq 2 ] || fail "the double-click made the line '$line'"
inserted=${disks[0]}
[ "$((10#$inserted))" -eq "$original" ] && inserted=${disks[1]}
[ "$((10#$inserted))" -ge 12 ] || fail "the file double-clicked was in view before: $line"

# A double-click on the title bar maximizes the launcher, which fills the screen.
pointer_origin "$main"
double_click $((X + 200)) $((Y - 8))
for _ in $(seq "$E2E_WAIT_TENTHS"); do
    [ "$(size_of "$main" | cut -dx -f1)" = 1024 ] && break
    sleep 0.1
done
[ "$(size_of "$main" | cut -dx -f1)" = 1024 ] || fail "maximized, the launcher is $(size_of "$main")"
keys alt+F4
wait_exit
echo "1 passed, 0 failed"
