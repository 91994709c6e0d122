#!/usr/bin/env bash
# The Windows package under Wine, on Qt's windows platform in a private X server, driven as a
# user would: Add, Edit, Copy, Delete, undo, and a start of the recorder, with the registry
# read through Wine's own "reg query" after each. The package is unzipped and run as it is,
# with no folder of the build on the search path, so that a DLL or plugin it lacks shows.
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
session_on_end 'wineserver -k 2>/dev/null'

# A Wine session keeps the display it started with: this one starts on the test's own. Its
# server stays up between the programs: Debian's ends as soon as the last program ends, and a
# "reg query" right after the launcher closes would meet it going down.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
wine reg delete 'HKCU\Software\VB and VBA Program Settings\Tarvolin' /f >/dev/null 2>&1 || true

mkdir -p "$E2E_TMP/app" "$E2E_TMP/rec"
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
cp "$RECORDER" "$E2E_TMP/rec/record.exe"

# A value of the key as the registry holds it; empty when it is missing.
reg_value() {
    { wine reg query "$KEY" /v "$1" 2>/dev/null || true; } | tr -d '\r' \
        | sed -n 's/^ *.* REG_SZ    //p' | head -n 1
}
expect_reg() {
    local got
    got=$(reg_value "$1")
    [ "$got" = "$2" ] || {
        wine reg query "$KEY" 2>&1 | tr -d '\r' >&2 || true
        fail "registry value '$1' holds '$got', expected '$2'"
    }
}

start_app() {
    wine "$EXE" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP=$!
    session_track "$E2E_APP"
}

# The disk the line below names is there, from the folder the launcher starts in: a start whose
# files are missing is refused.
mkdir -p "$E2E_TMP/My Disks"
: >"$E2E_TMP/My Disks/a b.adf"
cd "$E2E_TMP"
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null

# Add: the editor opens on "unnamed", selected, so typing replaces it.
keys alt+a
wait_window "^Tarvolin - change Config unnamed$" >/dev/null
type_text "Recorder"
keys Tab
type_text "Z:$E2E_TMP/rec/record.exe -0 \"My Disks/a b.adf\" ;|%PATH%"
keys Return
wait_gone "change Config"
expect_reg Anzahl 1
expect_reg " 0n" Recorder
expect_reg " 0c" "Z:$E2E_TMP/rec/record.exe -0 \"My Disks/a b.adf\" ;|%PATH%"

# Edit the name of the selected configuration.
keys alt+e
wait_window "^Tarvolin - change Config Recorder$" >/dev/null
keys ctrl+a
type_text "@Recorder"
keys Return
wait_gone "change Config"
expect_reg " 0n" "@Recorder"

# Copy, then Delete the copy; the undo brings it back.
keys alt+c
expect_reg Anzahl 2
expect_reg " 1n" "@Recorder"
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
for _ in $(seq 100); do [ -s "$E2E_TMP/rec/mark.state" ] && break; sleep 0.1; done
[ -s "$E2E_TMP/rec/mark.state" ] || fail "the recorder did not run"
expected=$(printf '%s\n' -0 "My Disks/a b.adf" ";|%PATH%")
[ "$(cat "$E2E_TMP/rec/mark")" = "$expected" ] || fail "the recorder got: $(cat "$E2E_TMP/rec/mark")"
grep -qx "show=2" "$E2E_TMP/rec/mark.state" || fail "not started minimized: $(cat "$E2E_TMP/rec/mark.state")"

# Started again, the launcher shows what the registry holds.
start_app
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
keys alt+F4
wait_exit
expect_reg Anzahl 1
expect_reg " 0n" "@Recorder"
