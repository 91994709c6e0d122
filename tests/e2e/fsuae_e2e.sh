#!/usr/bin/env bash
# A configuration for the real fs-uae built with the editor as a user would: the line typed as
# "fs-uae ", two floppies from a folder whose name has spaces and both quotes, that folder as a hard drive with
# its label typed at the caret, chip memory and sound from the lists. Started from the
# launcher; fs-uae's own log then tells what reached it. The emulator is ended by its process
# id however the test ends.
# Usage: fsuae_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$(realpath "$1")
SHOTS=${2:-}
FSUAE=$(command -v fs-uae || true)
[ -n "$FSUAE" ] || { echo "fs-uae is not installed" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"
e2e_setup

# fs-uae keeps its folders and log under $HOME; a private one, and no sound device needed.
export HOME="$E2E_TMP/home"
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
LOG="$HOME/FS-UAE/Cache/Logs/fs-uae.log.txt"
# The disks live under a short folder of their own, so that the whole line stays within the
# command line box's length.
SHORT=$(mktemp -d /tmp/t.XXXXXX)
DISKS="$SHORT/My \"Best\" Disk's"
mkdir -p "$DISKS"
head -c 901120 /dev/zero >"$DISKS/Disk 1.adf"
head -c 901120 /dev/zero >"$DISKS/Disk 2.adf"

# Whether the process runs; an ended one that nobody reaps yet (the launcher is gone, and not
# every container's first process reaps) counts as ended.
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
    rm -rf "$SHORT"
    (exit "$status")
    e2e_teardown
}
trap cleanup EXIT

# The fs-uae this test started: the one running with this test's private HOME.
find_fsuae() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$(readlink -f "$FSUAE")" ] || continue
        tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "HOME=$HOME" || continue
        echo "${p#/proc/}"
        return 0
    done
    return 1
}

# The browser opens at the program's current folder.
cd "$DISKS"
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys alt+a
editor=$(wait_window "^Tarvolin - change Config unnamed$")
type_text "Amiga"
keys Tab
type_text "fs-uae "

pointer_origin "$editor"

click $(at 6180 2520 20 8)  # the first file in File1: "Disk 1.adf"
click $(at 7620 3420 16 10) # "DF&0:"
click $(at 6180 2520 20 8)
keys Down                   # "Disk 2.adf"
click $(at 8160 3420 16 10) # "DF&1:"
click $(at 7620 2580 30 10) # "Add &Path": the caret waits after "label="
type_text "WORK"
double_click $(row 120 1080 1)  # lstCmd(0) "1 MB ChipRAM"
double_click $(row 2880 2700 2) # lstCmd(2) "Sound acc. 2"
double_click $(row 1500 1080 1) # lstCmd(5) "CPU speed 4": greyed, changes nothing
[ -n "$SHOTS" ] && screenshot "$SHOTS/editor-fs-uae.png"

# Each path in double quotes, a double quote inside it after a backslash.
quoted="\"${DISKS//\"/\\\"}"
expected="fs-uae --floppy_drive_0=$quoted/Disk 1.adf\" --floppy_drive_1=$quoted/Disk 2.adf\""
expected+=" --hard_drive_0=$quoted\" --hard_drive_0_label=WORK --chip_memory=1024"
expected+=" --uae_sound_output=normal --uae_sound_channels=mono "
keys Return
wait_gone "change Config"
expect_stored "%200n" Amiga
# The settings file writes each backslash as \\, each double quote as \" and the whole value in
# quotes.
stored_form=${expected//\\/\\\\}
expect_stored "%200c" "\"${stored_form//\"/\\\"}\""

# Run it: the launcher goes, fs-uae stays and writes its log.
keys Return
wait_exit
for _ in $(seq 100); do
    FSUAE_PID=$(find_fsuae || true)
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
[ -n "$SHOTS" ] && screenshot "$SHOTS/fs-uae.png"

# The options as fs-uae read them from its command line, every one of them and no other.
sed -n '/^config (command line arguments)$/,/^libfsemu init$/p' "$LOG" \
    | grep " = " >"$E2E_TMP/read.txt" || true
cat >"$E2E_TMP/wanted.txt" <<WANTED
floppy_drive_0 = $DISKS/Disk 1.adf
floppy_drive_1 = $DISKS/Disk 2.adf
hard_drive_0 = $DISKS
hard_drive_0_label = WORK
chip_memory = 1024
uae_sound_output = normal
uae_sound_channels = mono
WANTED
diff -u "$E2E_TMP/wanted.txt" "$E2E_TMP/read.txt" >&2 || fail "fs-uae read other options"
sed 's/^/fs-uae read: /' "$E2E_TMP/read.txt"

# And what its Amiga got from them.
expect_log() { grep -qxF "$1" "$LOG" || fail "fs-uae's log has no line '$1'"; }
expect_log "set option \"floppy0\" to \"$DISKS/Disk 1.adf\" (result: 1)"
expect_log "set option \"floppy1\" to \"$DISKS/Disk 2.adf\" (result: 1)"
expect_log "set option \"uaehf0\" to \"dir,rw,DH0:WORK:$DISKS,0\" (result: 1)"
expect_log "set option \"chipmem_size\" to \"2\" (result: 1)"
expect_log "set option \"sound_output\" to \"normal\" (result: 1)"
expect_log "set option \"sound_channels\" to \"mono\" (result: 1)"
# No Kickstart file: fs-uae boots its own replacement ROM.
grep -q "Kickstart ROM" "$LOG" || fail "fs-uae mapped no Kickstart ROM"
echo "1 passed, 0 failed"
