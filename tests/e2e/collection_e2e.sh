#!/usr/bin/env bash
# A folder of a collection dropped on the launcher from outside, as a file manager drops
# (tests/e2e/xdnd_drop.py): one configuration a game, read back from the settings file;
# then the real fs-uae started on an imported game, its log read for the disks it was given.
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

start_app
launcher=$(wait_window "^Tarvolin by Quorvane v1.0$")
pointer_origin "$launcher"
read -r LX LY < <(at 1500 1500)

answer=$(/usr/bin/python3 "$XDND_DROP" "$launcher" "$LX" "$LY" "$GAMES") \
    || fail "the drop was not answered"
[ "$answer" = "finished accepted" ] || fail "the drop was answered '$answer'"

# One message, after the drop, names what was left out.
wait_window "^Tarvolin$" >/dev/null
[ -n "$SHOTS" ] && screenshot "$SHOTS/collection-left-out.png"
keys Return
wait_gone "^Tarvolin$"
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null

expect_stored "Anzahl" 3
expect_stored "%200n" "Kick Off 2"
expect_stored "%201n" "Lemmings"
expect_stored "%202n" "Zool"
# The settings file writes each double quote as \".
kickoff="fs-uae \"$GAMES/Other/Kick Off 2.fs-uae\""
expect_stored "%200c" "${kickoff//\"/\\\"}"
zool=$(stored "%202c")
case "$zool" in
*"--floppy_drive_0=\\\"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf\\\""*) ;;
*) fail "Zool's line: $zool" ;;
esac
[ -n "$SHOTS" ] && screenshot "$SHOTS/collection.png"

[ -n "$FSUAE" ] || { echo "fs-uae is not installed: not started"; exit 0; }
# The first new configuration is selected; Zool is two below it.
keys Down Down Return
wait_exit
wait_fsuae_reset
read_options >"$E2E_TMP/read.txt"
for wanted in "floppy_drive_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_1 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 2 of 2).adf"; do
    grep -qxF "$wanted" "$E2E_TMP/read.txt" \
        || fail "fs-uae did not read '$wanted': $(cat "$E2E_TMP/read.txt")"
done
echo "ok"
