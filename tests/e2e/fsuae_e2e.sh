#!/usr/bin/env bash
# A configuration for the real fs-uae built with the editor as a user would: a floppy added
# first and "fs-uae " typed in front of it afterwards, a second floppy from a folder whose name
# has spaces and both quotes, that folder as a hard drive with its label typed at the caret,
# chip memory chosen twice, sound and the Amiga model from the lists. Then a game on three disks
# dropped on the launcher from outside, as a file manager drops (tests/e2e/xdnd_drop.py),
# started as well. Started from the
# launcher; fs-uae's own log then tells what reached it. The emulator is ended by its process
# id however the test ends.
# Usage: fsuae_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$(realpath "$1")
XDND_DROP=$(realpath "$(dirname "$0")/xdnd_drop.py")
SHOTS=${2:-}
FSUAE=$(command -v fs-uae || true)
[ -n "$FSUAE" ] || { echo "fs-uae is not installed" >&2; exit 1; }
. "$(dirname "$0")/lib.sh"
e2e_setup

. "$(dirname "$0")/fsuae_lib.sh"
# The disks live under a short folder of their own, so that the whole line stays within the
# command line box's length.
SHORT=$(mktemp -d /tmp/t.XXXXXX)
session_on_end 'rm -rf "$SHORT"'
DISKS="$SHORT/My \"Best\" Disk's"
mkdir -p "$DISKS"
head -c 901120 /dev/zero >"$DISKS/Disk 1.adf"
head -c 901120 /dev/zero >"$DISKS/Disk 2.adf"

# The browser opens at the program's current folder.
cd "$DISKS"
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys alt+a
editor=$(wait_window "^Tarvolin - change Config unnamed$")
type_text "Amiga"
keys Tab

pointer_origin "$editor"

# The first disk on a classic line is written in the classic form; fs-uae typed in place of the
# program makes it an fs-uae line, and the disk follows.
type_text "uae "
click $(at 6180 2520 20 8)  # the first file in File1: "Disk 1.adf"
click $(at 7620 3420 16 10) # "DF&0:"
keys Home Delete Delete Delete
type_text "fs-uae"
click $(at 6180 2520 20 8)
keys Down                   # "Disk 2.adf"
click $(at 8160 3420 16 10) # "DF&1:": no swap list yet, so none is made
click $(at 6180 2520 20 8)  # "Disk 1.adf"
click $(at 7620 3420 16 10) # "DF&0:" again: the disk brings its set as fs-uae's swap list
click $(at 7620 2580 30 10) # "Add &Path": the caret waits after "label="
type_text "WORK"
double_click $(row 120 1080 1)  # lstCmd(0) "1 MB ChipRAM"
double_click $(row 120 1080 2)  # lstCmd(0) "2 MB ChipRAM": takes the place of 1 MB
double_click $(row 2880 2700 2) # lstCmd(2) "Sound acc. 2"
double_click $(row 1500 1080 4) # lstCmd(5), the Amiga model list: "A1200"
double_click $(row 4740 3300 0) # lstCmd(3) "No HD&Fastmem": greyed, changes nothing
[ -n "$SHOTS" ] && screenshot "$SHOTS/editor-fs-uae.png"

# Each path in double quotes, a double quote inside it after a backslash.
quoted="\"${DISKS//\"/\\\"}"
expected="fs-uae --floppy_drive_0=$quoted/Disk 1.adf\" --floppy_drive_1=$quoted/Disk 2.adf\""
expected+=" --floppy_image_0=$quoted/Disk 1.adf\" --floppy_image_1=$quoted/Disk 2.adf\""
expected+=" --hard_drive_0=$quoted\" --hard_drive_0_label=WORK --chip_memory=2048"
expected+=" --uae_sound_output=normal --uae_sound_channels=mono --amiga_model=A1200 "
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
wait_fsuae_reset
[ -n "$SHOTS" ] && screenshot "$SHOTS/fs-uae.png"

# The options as fs-uae read them from its command line, every one of them and no other.
read_options >"$E2E_TMP/read.txt"
cat >"$E2E_TMP/wanted.txt" <<WANTED
floppy_drive_0 = $DISKS/Disk 1.adf
floppy_drive_1 = $DISKS/Disk 2.adf
floppy_image_0 = $DISKS/Disk 1.adf
floppy_image_1 = $DISKS/Disk 2.adf
hard_drive_0 = $DISKS
hard_drive_0_label = WORK
chip_memory = 2048
uae_sound_output = normal
uae_sound_channels = mono
amiga_model = A1200
WANTED
diff -u "$E2E_TMP/wanted.txt" "$E2E_TMP/read.txt" >&2 || fail "fs-uae read other options"
sed 's/^/fs-uae read: /' "$E2E_TMP/read.txt"

# And what its Amiga got from them.
expect_log() { grep -qxF "$1" "$LOG" || fail "fs-uae's log has no line '$1'"; }
expect_log "set option \"floppy0\" to \"$DISKS/Disk 1.adf\" (result: 1)"
expect_log "set option \"floppy1\" to \"$DISKS/Disk 2.adf\" (result: 1)"
expect_log "set option \"uaehf0\" to \"dir,rw,DH0:WORK:$DISKS,0\" (result: 1)"
expect_log "set option \"chipmem_size\" to \"4\" (result: 1)"
expect_log "set option \"sound_output\" to \"normal\" (result: 1)"
expect_log "set option \"sound_channels\" to \"mono\" (result: 1)"
# No Kickstart file: fs-uae boots its own replacement ROM.
grep -q "Kickstart ROM" "$LOG" || fail "fs-uae mapped no Kickstart ROM"

# A game on three disks and a text dropped from a file manager on the launcher, by XDND: the
# new configuration puts the first disk in DF0: and all three in fs-uae's swap list; the text
# is refused by a message that comes once the file manager has its answer.
end_fsuae
FSUAE_PID=""
rm -f "$LOG"
dropped=()
for n in 3 1 2; do
    head -c 901120 /dev/zero >"$DISKS/Ork (Disk $n of 3).adf"
    dropped+=("$DISKS/Ork (Disk $n of 3).adf")
done
echo "cracked by nobody" >"$DISKS/readme.txt"
start_app
launcher=$(wait_window "^Tarvolin by Quorvane v1.0$")
pointer_origin "$launcher"
answer=$(/usr/bin/python3 "$XDND_DROP" "$launcher" $((X + 100)) $((Y + 60)) \
    "${dropped[@]}" "$DISKS/readme.txt") || fail "the drop was not answered"
[ "$answer" = "finished accepted" ] || fail "the drop was answered '$answer'"
message=$(wait_window "^Tarvolin$")
[ -n "$SHOTS" ] && screenshot "$SHOTS/launcher-drop-message.png"
keys Return
wait_gone "^Tarvolin$"
expect_stored "%201n" Ork
swap="fs-uae --floppy_drive_0=$quoted/Ork (Disk 1 of 3).adf\""
for n in 1 2 3; do
    swap+=" --floppy_image_$((n - 1))=$quoted/Ork (Disk $n of 3).adf\""
done
stored_form=${swap//\\/\\\\}
expect_stored "%201c" "\"${stored_form//\"/\\\"} \""

keys Return # runs the new configuration, which the drop selected
wait_exit
wait_fsuae_reset
read_options >"$E2E_TMP/read.txt"
cat >"$E2E_TMP/wanted.txt" <<WANTED
floppy_drive_0 = $DISKS/Ork (Disk 1 of 3).adf
floppy_image_0 = $DISKS/Ork (Disk 1 of 3).adf
floppy_image_1 = $DISKS/Ork (Disk 2 of 3).adf
floppy_image_2 = $DISKS/Ork (Disk 3 of 3).adf
WANTED
diff -u "$E2E_TMP/wanted.txt" "$E2E_TMP/read.txt" >&2 || fail "fs-uae read other options"
sed 's/^/fs-uae read: /' "$E2E_TMP/read.txt"
expect_log "set option \"floppy0\" to \"$DISKS/Ork (Disk 1 of 3).adf\" (result: 1)"
for n in 1 2 3; do
    expect_log "set option \"diskimage$((n - 1))\" to \"$DISKS/Ork (Disk $n of 3).adf\" (result: 1)"
done
echo "2 passed, 0 failed"
