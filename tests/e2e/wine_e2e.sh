#!/usr/bin/env bash
# The Windows package under Wine, on Qt's windows platform in a private X server, driven as a
# user would: Add, Edit, Copy, Delete, undo, and a start of the recorder, with names and lines
# beyond Latin, and the registry read after each through Wine's own "regedit /e", whose export
# is UTF-16 and so holds every character ("reg query" prints the console's code page, in which
# they are question marks). Both windows are made smaller than their minimum through the window
# manager. The package is unzipped and run as it is, with no folder of the build on the search
# path, so that a DLL or plugin it lacks shows.
# Usage: wine_e2e.sh BUILD_DIR path/to/recorder.exe [screenshot-folder]
# The zip is made from the build's install rules by cpack. WINEPREFIX must name a prefix made
# with wineboot; the test runs alone in it.
BUILD=$1
RECORDER=$2
SHOTS=${3:-}
. "$(dirname "$0")/lib.sh"
e2e_setup
export WINEDEBUG=-all
unset WINEPATH
KEY='HKCU\Software\VB and VBA Program Settings\Tarvolin\configs'

# Every Wine process of the prefix ends with the test, whichever way it ends.
session_on_end session_end_wine

# A Wine session keeps the display it started with: this one starts on the test's own. Its
# server stays up between the programs: Debian's ends as soon as the last program ends, and a
# "reg query" right after the launcher closes would meet it going down.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
wine reg delete 'HKCU\Software\VB and VBA Program Settings\Tarvolin' /f >/dev/null 2>&1 || true

# The recorder in a folder whose name is not Latin, named in the line without ".exe", as
# Windows finds it.
REC="$E2E_TMP/rec-ä→游"
NAME="Spiele ä → 游戏"
LINE="Z:$REC/record -0 \"Mÿ Disks/a b.adf\" ;|%PATH% 游戏"
mkdir -p "$E2E_TMP/app" "$REC"
cpack -G ZIP --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 \
    || { cat "$E2E_TMP/cpack.log" >&2; fail "cpack made no zip"; }
PACKAGE=$(find "$E2E_TMP/package" -maxdepth 1 -name '*.zip' | head -n 1)
(cd "$E2E_TMP/app" && cmake -E tar xf "$PACKAGE")
EXE=$(find "$E2E_TMP/app" -name tarvolin.exe | head -n 1)
[ -n "$EXE" ] || fail "no tarvolin.exe in $PACKAGE"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [ -f "$(dirname "$EXE")/$file" ] || fail "the package lacks $file"
done
cp "$RECORDER" "$REC/record.exe"

# The key as regedit exports it (UTF-16 with a byte order mark), in UTF-8; empty when the key
# is missing.
reg_export() {
    local file="$E2E_TMP/export.reg"
    rm -f "$file"
    # regedit takes only the root key's full name.
    wine regedit /e "$(winepath -w "$file")" "HKEY_CURRENT_USER${KEY#HKCU}" >/dev/null 2>&1 || true
    [ -s "$file" ] || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}
# A string value of the exported key, exactly: regedit writes "NAME"="TEXT" with a backslash
# before a backslash or a double quote, and \n, \r, \0 for those characters. Empty when the
# value is missing or no string.
reg_value() {
    reg_export | python3 -c '
import re, sys
name = sys.argv[1]
escapes = {"n": "\n", "r": "\r", "0": "\0"}
def unescape(text):
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), text)
for line in sys.stdin.buffer.read().decode("utf-8").split("\n"):
    m = re.fullmatch(r"\"((?:[^\"\\]|\\.)*)\"=\"((?:[^\"\\]|\\.)*)\"", line)
    if m and unescape(m.group(1)) == name:
        sys.stdout.buffer.write(unescape(m.group(2)).encode("utf-8"))
        break
' "$1"
}
expect_reg() {
    local got
    got=$(reg_value "$1")
    [ "$got" = "$2" ] || {
        reg_export >&2
        fail "registry value '$1' holds '$got', expected '$2'"
    }
}

# Text beyond Latin goes in from the clipboard, as from another program: xdotool types a
# character that no key of the keymap makes by mapping a spare key to it for the moment, and Wine,
# which reads the keymap once, takes each such key for the first character mapped there.
paste_text() {
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    session_track $!
    sleep 0.5
    keys ctrl+v
}

# The window manager is asked to make the window smaller than its minimum, as a drag of its
# frame does: Wine tells it no minimum, and the window gives its X window its size back.
keeps_minimum() {
    local id=$1 width height
    eval "$(xdotool getwindowgeometry --shell "$id")"
    width=$WIDTH height=$HEIGHT
    xdotool windowsize "$id" 200 150
    for _ in $(seq 50); do
        sleep 0.1
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -ge "$width" ] && [ "$HEIGHT" -ge "$height" ] && return 0
    done
    xprop -id "$id" WM_NORMAL_HINTS >&2 || true
    fail "window $id is ${WIDTH}x$HEIGHT, smaller than its minimum ${width}x$height"
}

start_app() {
    wine "$EXE" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP=$!
    session_track "$E2E_APP"
}

# The disk the line below names is there, from the folder the launcher starts in: a start whose
# files are missing is refused.
mkdir -p "$E2E_TMP/Mÿ Disks"
: >"$E2E_TMP/Mÿ Disks/a b.adf"
cd "$E2E_TMP"
start_app
launcher=$(wait_window "^Tarvolin by Quorvane v1.0$")
keeps_minimum "$launcher"

# Add: the editor opens on "unnamed", selected, so typing replaces it.
keys alt+a
editor=$(wait_window "^Tarvolin - change Config unnamed$")
keeps_minimum "$editor"
xdotool windowfocus --sync "$editor" 2>/dev/null || true
paste_text "$NAME"
keys Tab
paste_text "$LINE"
keys Return
wait_gone "change Config"
expect_reg Anzahl 1
expect_reg " 0n" "$NAME"
expect_reg " 0c" "$LINE"

# Edit the name of the selected configuration.
keys alt+e
wait_window "^Tarvolin - change Config $NAME$" >/dev/null
keys ctrl+a
paste_text "@$NAME"
keys Return
wait_gone "change Config"
expect_reg " 0n" "@$NAME"

# Copy, then Delete the copy; the undo brings it back.
keys alt+c
expect_reg Anzahl 2
expect_reg " 1n" "@$NAME"
keys End
keys alt+d
wait_window "^Delete a Tarvolin config$" >/dev/null
keys Return
wait_gone "Delete a Tarvolin config"
expect_reg Anzahl 1
keys ctrl+z
expect_reg Anzahl 2
keys ctrl+y
expect_reg Anzahl 1
[ -n "$SHOTS" ] && window_shot "$(xdotool search --onlyvisible --name "^Tarvolin by Quorvane" | head -n 1)" \
    "$SHOTS/windows-wine.png"

# Run starts the selected configuration minimized, each argument whole, and the launcher ends.
keys Home
keys alt+r
wait_exit
for _ in $(seq 100); do [ -s "$REC/mark.state" ] && break; sleep 0.1; done
[ -s "$REC/mark.state" ] || fail "the recorder did not run"
expected=$(printf '%s\n' -0 "Mÿ Disks/a b.adf" ";|%PATH%" "游戏")
[ "$(cat "$REC/mark")" = "$expected" ] || fail "the recorder got: $(cat "$REC/mark")"
grep -qx "show=2" "$REC/mark.state" || fail "not started minimized: $(cat "$REC/mark.state")"

# Started again, the launcher shows what the registry holds.
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys alt+F4
wait_exit
expect_reg Anzahl 1
expect_reg " 0n" "@$NAME"
