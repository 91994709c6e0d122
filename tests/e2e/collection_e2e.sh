#!/usr/bin/env bash
# A folder of a collection dropped on the launcher from outside, as a file manager drops
# (tests/e2e/xdnd_drop.py): one configuration a game, read back from the settings file;
# then the real fs-uae started on an imported game, its log read for the disks it was given.
# Usage: collection_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$(realpath "$1")
XDND_DROP=$(realpath "$(dirname "$0")/xdnd_drop.py")
SHOTS=${2:-}
FSUAE=$(command -v fs-uae || true)
. "$(dirname "$0")/lib.sh"
e2e_setup

export HOME="$E2E_TMP/home"
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
LOG="$HOME/FS-UAE/Cache/Logs/fs-uae.log.txt"
GAMES="$E2E_TMP/Amiga Games"
mkdir -p "$GAMES/Gremlin" "$GAMES/Other/Extras"
head -c 901120 /dev/zero >"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf"
head -c 901120 /dev/zero >"$GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 2 of 2).adf"
head -c 901120 /dev/zero >"$GAMES/Other/Lemmings (1991)(Psygnosis)[cr Skid Row].adf"
printf '[fs-uae]\namiga_model = A500\n' >"$GAMES/Other/Kick Off 2.fs-uae"
echo "not a disk" >"$GAMES/Other/Extras/readme.txt"

running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ "${state:0:1}" != Z ]
}
FSUAE_PID=""
cleanup() {
    local status=$?
    if [ -n "$FSUAE_PID" ]; then
        kill "$FSUAE_PID" 2>/dev/null || true
        for _ in $(seq 50); do running "$FSUAE_PID" || break; sleep 0.1; done
        kill -9 "$FSUAE_PID" 2>/dev/null || true
    fi
    (exit "$status")
    e2e_teardown
}
trap cleanup EXIT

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
for _ in $(seq 100); do
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$(readlink -f "$FSUAE")" ] || continue
        tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "HOME=$HOME" || continue
        FSUAE_PID=${p#/proc/}
    done
    [ -n "$FSUAE_PID" ] && break
    sleep 0.1
done
[ -n "$FSUAE_PID" ] || fail "fs-uae did not start: $(cat "$E2E_TMP/app.log")"
for _ in $(seq 300); do
    grep -q "^Reset at" "$LOG" 2>/dev/null && break
    running "$FSUAE_PID" || fail "fs-uae ended early: $(tail -n 20 "$LOG" 2>&1)"
    sleep 0.1
done
grep -q "^Reset at" "$LOG" || fail "fs-uae did not reset its Amiga: $(tail -n 20 "$LOG")"
sed -n '/^config (command line arguments)$/,/^libfsemu init$/p' "$LOG" >"$E2E_TMP/read.txt"
for wanted in "floppy_drive_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_0 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 1 of 2).adf" \
    "floppy_image_1 = $GAMES/Gremlin/Zool (1992)(Gremlin)(Disk 2 of 2).adf"; do
    grep -qxF "$wanted" "$E2E_TMP/read.txt" \
        || fail "fs-uae did not read '$wanted': $(cat "$E2E_TMP/read.txt")"
done
echo "ok"
