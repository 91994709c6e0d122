#!/usr/bin/env bash
# The Windows zip as a user unpacks it: the program, the DLLs it loads and its two texts, all
# stripped, small enough to download, and a program that carries its version information
# (Explorer shows it in the file's Properties).
# Usage: windows_package_check.sh BUILD_DIR VERSION OBJDUMP WINDRES
set -euo pipefail
build=$1
version=$2
objdump=$3
windres=$4
work=$(mktemp -d /tmp/tarvolin-winpkg.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Stripped, the zip is 11 MB (the files 26 MB); with the symbols of Qt's and MinGW's DLLs it
# was 20 MB (61 MB).
max_zip_bytes=$((12 * 1024 * 1024))
max_files_bytes=$((30 * 1024 * 1024))

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack made no zip"; }
zip=$work/package/tarvolin-$version-windows-x64.zip
[ -f "$zip" ] || fail "no package tarvolin-$version-windows-x64.zip"
(cd "$work" && cmake -E tar xf "$zip")
top=$work/tarvolin-$version-windows-x64
[ -d "$top" ] || fail "the zip does not unpack into tarvolin-$version-windows-x64"

expected="LICENSE.txt
Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
README.md
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
styles/qwindowsvistastyle.dll
tarvolin.exe"
got=$(cd "$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "the zip holds $(echo $got), expected $(echo $expected)"

zip_bytes=$(stat -c %s "$zip")
files_bytes=$(find "$top" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
echo "zip: $zip_bytes bytes; its files: $files_bytes bytes"
[ "$zip_bytes" -le "$max_zip_bytes" ] \
    || fail "the zip is $zip_bytes bytes, more than $max_zip_bytes"
[ "$files_bytes" -le "$max_files_bytes" ] \
    || fail "the zip's files are $files_bytes bytes, more than $max_files_bytes"

# A stripped Windows binary has no symbol table (its header says so) and no debugging sections.
while IFS= read -r binary; do
    headers=$("$objdump" -p -h "$top/$binary")
    grep -qx $'\tsymbols stripped' <<<"$headers" || fail "$binary keeps its symbols"
    ! grep -q ' \.debug_' <<<"$headers" || fail "$binary keeps its debugging information"
done < <(grep -E '\.(exe|dll)$' <<<"$expected")

# The version information, as windres reads it back from the program.
resources=$("$windres" -i "$top/tarvolin.exe" -O rc 2>"$work/windres.log") \
    || { cat "$work/windres.log" >&2; fail "windres cannot read the program's resources"; }
numbers=$(sed 's/\./, /g' <<<"$version")
while [ "$(tr -cd , <<<"$numbers" | wc -c)" -lt 3 ]; do numbers="$numbers, 0"; done
for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
    "VALUE \"ProductName\", \"Tarvolin\"" "VALUE \"CompanyName\", \"Quorvane\"" \
    "VALUE \"ProductVersion\", \"$version\"" "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"FileDescription\", \"Launcher for the Amiga emulator UAE\"" \
    "VALUE \"OriginalFilename\", \"tarvolin.exe\""; do
    grep -qxF "$line" <<<"$(sed 's/^ *//' <<<"$resources")" \
        || fail "the program's version information lacks: $line"
done
echo "1 passed, 0 failed"
