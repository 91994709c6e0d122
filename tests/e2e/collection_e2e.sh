#!/usr/bin/env bash
# A folder of a collection dropped on the launcher from outside, as a file manager drops
# (tests/e2e/xdnd_drop.py): one configuration a game and edition, a zipped disk and a hard-disk
# image among them, read back from the settings file; the message opens centred on the
# launcher. Then the real fs-uae started on three imported games, its log read for the disks,
# the hard drive and the saved-state folder it was given.
# Usage: collection_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$(realpath "$1")
XDND_DROP=$(realpath "$(dirname "$0")/xdnd_drop.py")
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_setup

. "$(dirname "$0")/fsuae_lib.sh"
GAMES="$E2E_TMP/Amiga Games"
mkdir -p "$GAMES/Gremlin" "$GAMES/Other/Extras"
head -c 901120 /dev/zero >"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf"
head -c 901120 /dev/zero >"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 2 of 2).adf"
head -c 901120 /dev/zero >"$GAMES/Other/Lemmings (1991)(Psygnosis)[cr Skid Row].adf"
printf '[fs-uae]\namiga_model = A500\n' >"$GAMES/Other/Kick Off 2.fs-uae"
echo "not a disk" >"$GAMES/Other/Extras/readme.txt"
mkdir -p "$GAMES/Zipped" "$GAMES/Work" "$GAMES/Lotus2" "$GAMES/Populous"
head -c 901120 /dev/zero >"$E2E_TMP/Xenon (1988)(Melbourne House).adf"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").write(sys.argv[2], "Xenon (1988)(Melbourne House).adf")' \
    "$GAMES/Zipped/Xenon (1988)(Melbourne House).zip" "$E2E_TMP/Xenon (1988)(Melbourne House).adf"
head -c 1048576 /dev/zero >"$GAMES/Work/Workbench.hdf"
head -c 262144 /dev/zero >"$GAMES/Work/Kickstart v1.3 rev 34.5 (1987)(Commodore).rom"
echo "slave" >"$GAMES/Lotus2/Lotus2.slave"
echo "icon" >"$GAMES/Lotus2/Lotus2.info"
head -c 901120 /dev/zero >"$GAMES/Populous/Populous (1989)(Electronic Arts)(de).adf"
head -c 901120 /dev/zero >"$GAMES/Populous/Populous (1989)(Electronic Arts)(en).adf"

start_app
launcher=$(wait_window "^Tarvolin by Quorvane v1.0$")
pointer_origin "$launcher"
read -r LX LY < <(at 1500 1500)

answer=$(/usr/bin/python3 "$XDND_DROP" "$launcher" "$LX" "$LY" "$GAMES") \
    || fail "the drop was not answered"
[ "$answer" = "finished accepted" ] || fail "the drop was answered '$answer'"

# One message, after the drop, says what was left out, centred on the launcher.
message=$(wait_window "^Tarvolin$")
centre() { # a window's centre on the screen, "X Y"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
read -r mx my < <(centre "$message")
read -r lx ly < <(centre "$launcher")
[ $(((mx - lx) * (mx - lx) + (my - ly) * (my - ly))) -le 1600 ] \
    || fail "the message is centred at $mx,$my, the launcher at $lx,$ly"
[ -n "$SHOTS" ] && screenshot "$SHOTS/collection-left-out.png"
keys Return
wait_gone "^Tarvolin$"
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null

# Each edition a configuration of its own; the WHDLoad game, the ROM and the readme left out.
expect_stored "Anzahl" 7
names=""
for i in $(seq 0 6); do names+="$(stored "%20${i}n");"; done
[ "$names" = "Kick Off 2;Lemmings;Populous (de);Populous (en);Workbench;Xenon;Zool;" ] \
    || fail "the configurations are $names"
# The settings file writes each double quote as \".
kickoff="fs-uae \"$GAMES/Other/Kick Off 2.fs-uae\""
expect_stored "%200c" "${kickoff//\"/\\\"}"
zool=$(stored "%206c")
case "$zool" in
*"--floppy_drive_0=\\\"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf\\\""*) ;;
*) fail "Zool's line: $zool" ;;
esac
[ -n "$SHOTS" ] && screenshot "$SHOTS/collection.png"

[ -n "$FSUAE" ] || { echo "fs-uae is not installed: not started"; exit 0; }
expect_log() { grep -qF "$1" "$LOG" || fail "fs-uae's log has no line with '$1'"; }
expect_read() { # options fs-uae read from its command line
    read_options >"$E2E_TMP/read.txt"
    for wanted in "$@"; do
        grep -qxF "$wanted" "$E2E_TMP/read.txt" \
            || fail "fs-uae did not read '$wanted': $(cat "$E2E_TMP/read.txt")"
    done
}
# Row N of the list started from the keyboard, in a launcher of its own after the first.
start_row() {
    if [ "$1" != first ]; then
        end_fsuae
        FSUAE_PID=""
        rm -f "$LOG"
        start_app
        wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
    fi
    keys Home
    for _ in $(seq "$2"); do xdotool key --clearmodifiers Down; done
    sleep 0.3
    keys Return
    wait_exit
    wait_fsuae_reset
}

start_row first 6 # Zool
expect_read "floppy_drive_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_1 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 2 of 2).adf" \
    "state_dir_name = Zool"
expect_log "using state dir $HOME/FS-UAE/Save States/Zool"
grep "using state dir" "$LOG" | sed 's/^/fs-uae: /'

start_row again 5 # Xenon, its disk zipped
zip="$GAMES/Zipped/Xenon (1988)(Melbourne House).zip"
expect_read "floppy_drive_0 = $zip" "state_dir_name = Xenon"
expect_log "set option \"floppy0\" to \"$zip\" (result: 1)"
expect_log "gui_disk_image_change drive 0 name $zip"
expect_log "using state dir $HOME/FS-UAE/Save States/Xenon"
grep -F "floppy0\" to" "$LOG" | sed 's/^/fs-uae: /'

start_row again 4 # Workbench, a hard-disk image
expect_read "hard_drive_0 = $GAMES/Work/Workbench.hdf" "state_dir_name = Workbench"
expect_log "set option \"uaehf0\" to \"hdf,rw,DH0:$GAMES/Work/Workbench.hdf,"
grep -F "uaehf0" "$LOG" | sed 's/^/fs-uae: /'
echo "ok"
