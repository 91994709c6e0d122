#!/usr/bin/env bash
# The Windows installer under Wine, as a user's silent install would run it: installed with /S,
# the program started from the folder it went into (its window shown, on Qt's windows platform
# in a private X server), the Start menu entry there, and uninstalled with /S, after which no
# file, Start menu entry or registry key of it is left.
# Usage: wine_installer_e2e.sh BUILD_DIR VERSION
# The installer is made from the build's install rules by cpack. WINEPREFIX must name a prefix
# made with wineboot; the test runs alone in it.
BUILD=$1
VERSION=$2
. "$(dirname "$0")/lib.sh"
e2e_setup
export WINEDEBUG=-all
unset WINEPATH
# Wine's menu builder would copy the Start menu entry into the desktop's menus of HOME.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
export HOME=$E2E_TMP/home
mkdir -p "$HOME"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolin'
VENDOR_KEY='HKLM\Software\Quorvane'

# Every Wine process of the prefix ends with the test, whichever way it ends.
session_on_end session_end_wine

# A Wine session on the test's display, whose server stays up between the programs.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1

cpack -G NSIS --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/package" \
    >"$E2E_TMP/cpack.log" 2>&1 || { cat "$E2E_TMP/cpack.log" >&2; fail "cpack made no installer"; }
INSTALLER=$E2E_TMP/package/tarvolin-$VERSION-windows-x64.exe
[ -f "$INSTALLER" ] || fail "no installer tarvolin-$VERSION-windows-x64.exe"
# 9 MB with stripped DLLs; 15 MB with their symbols.
size=$(stat -c %s "$INSTALLER")
echo "installer: $size bytes"
[ "$size" -le $((10 * 1024 * 1024)) ] || fail "the installer is $size bytes, more than 10 MB"

APP_DIR=$(winepath -u 'C:\Program Files\Tarvolin')
MENU_DIR=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Tarvolin')
APP_DIR=${APP_DIR%/}
MENU_DIR=${MENU_DIR%/}
DRIVE_C=$(winepath -u 'C:\')
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
# An earlier run cut short may have left its install behind.
rm -rf "$APP_DIR" "$MENU_DIR"
wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1 || true
wine reg delete "$VENDOR_KEY" /f >/dev/null 2>&1 || true
# Every file and folder of the prefix's drive C:, to compare with after the uninstall. NSIS runs
# its uninstaller from a folder of its own in the temporary folder, empty once it is done, which
# Windows too keeps until that folder is cleaned up.
listing() {
    (cd "$DRIVE_C" && find . -path ./windows -prune -o -print | LC_ALL=C sort) \
        | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp$'
}
listing >"$E2E_TMP/before"

wine "$INSTALLER" /S >"$E2E_TMP/install.log" 2>&1 \
    || { cat "$E2E_TMP/install.log" >&2; fail "the silent install failed"; }
for file in tarvolin.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    Uninstall.exe; do
    [ -f "$APP_DIR/$file" ] || fail "the installer put no $file into $APP_DIR"
done
[ -f "$MENU_DIR/Tarvolin.lnk" ] || fail "no Start menu entry $MENU_DIR/Tarvolin.lnk"
# The shortcut names its program in full, in the system's code page.
strings -a "$MENU_DIR/Tarvolin.lnk" | grep -qixF 'C:\Program Files\Tarvolin\tarvolin.exe' \
    || fail "the Start menu entry does not start C:\\Program Files\\Tarvolin\\tarvolin.exe"
key_exists "$UNINSTALL_KEY" || fail "the installer wrote no uninstall key $UNINSTALL_KEY"
wine reg query "$UNINSTALL_KEY" /v DisplayVersion 2>/dev/null | tr -d '\r' \
    | grep -q "REG_SZ *$VERSION\$" || fail "the uninstall key does not give version $VERSION"

# The program as the Start menu starts it: in its folder, with nothing of the build around.
(cd "$APP_DIR" && exec wine 'C:\Program Files\Tarvolin\tarvolin.exe') >"$E2E_TMP/app.log" 2>&1 &
E2E_APP=$!
session_track "$E2E_APP"
wait_window "^Tarvolin by Quorvane v$VERSION$" >/dev/null
kill "$E2E_APP"
wait_exit

# The uninstaller copies itself into a folder of its own in the temporary folder and runs from
# there, so the call returns at once. Its last act is to leave that copy to be deleted at the
# next start of Windows; a restart of the Wine session (wineboot -r) then deletes it.
wine "$APP_DIR/Uninstall.exe" /S >"$E2E_TMP/uninstall.log" 2>&1 \
    || { cat "$E2E_TMP/uninstall.log" >&2; fail "the silent uninstall failed"; }
pending_deletions() {
    { wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations 2>/dev/null || true; } | tr -d '\r'
}
for _ in $(seq "$E2E_WAIT_TENTHS"); do
    pending_deletions | grep -q '\\Un\.exe' && break
    sleep 0.1
done
pending_deletions | grep -q '\\Un\.exe' || fail "the uninstaller did not finish"
wineserver -k
wineserver -w
wineboot -r >"$E2E_TMP/wineboot.log" 2>&1 \
    || { cat "$E2E_TMP/wineboot.log" >&2; fail "wineboot -r failed"; }
[ ! -e "$APP_DIR" ] || fail "the uninstall left $(cd "$APP_DIR" && find . | tr '\n' ' ')"
[ ! -e "$MENU_DIR" ] || fail "the uninstall left the Start menu folder $MENU_DIR"
! key_exists "$UNINSTALL_KEY" || fail "the uninstall left the key $UNINSTALL_KEY"
! key_exists "$VENDOR_KEY" || fail "the uninstall left the key $VENDOR_KEY"
listing >"$E2E_TMP/after"
diff "$E2E_TMP/before" "$E2E_TMP/after" >&2 || fail "the uninstall left files on drive C: (above)"
rmdir "$DRIVE_C"/users/*/Temp/~nsu*.tmp 2>/dev/null || true
echo "1 passed, 0 failed"
