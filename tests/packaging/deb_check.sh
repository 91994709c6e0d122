#!/usr/bin/env bash
# cpack builds a Debian package that depends on what the program needs at run time; unpacked
# into a private root, its files pass their validators and its program opens its window under
# a real X server and closes with Alt+F4 like any window.
# Usage: deb_check.sh build-folder version
set -euo pipefail
build=$1
version=$2
here=$(dirname "$0")
. "$here/../e2e/lib.sh"
. "$here/check_files.sh"
e2e_setup

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_TMP/pkg" >"$E2E_TMP/cpack.log" 2>&1 \
    || { cat "$E2E_TMP/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(ls "$E2E_TMP"/pkg/tarvolin_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package tarvolin_${version}_*.deb"

[ "$(dpkg-deb -f "$deb" Package)" = tarvolin ] || fail "the package is not named tarvolin"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The libraries the program links, found by dpkg-shlibdeps, and the platform plugin it loads.
depended=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
    grep -qxF "$needed" <<<"$depended" || fail "the package does not depend on $needed"
done

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
check_installed "$root" "$version"
# The build keeps its debugging information; the package ships without it.
if readelf -S "$root/usr/bin/tarvolin" | grep -q '\.debug_info'; then
    fail "the packaged program carries its debugging information"
fi

TARVOLIN=$root/usr/bin/tarvolin
start_app
id=$(wait_window "^Tarvolin by Quorvane v$version$")
icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null || true)
grep -q 'Icon (16 x 16)' <<<"$icon" || fail "the window shows no icon"
keys alt+F4
wait_exit
[ -f "$CONF" ] || fail "the packaged program wrote no settings file"
echo "1 passed, 0 failed"
