#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows with Debian's MinGW-w64, from Debian's own source
# package of the Qt the Linux build uses, into a folder kept between runs:
#   packaging/windows/build-qt.sh [CACHE_DIR]
# prints the folder it installed into (or found already installed) on its last line. The cache is
# CACHE_DIR, else $TARVOLIN_QT_CACHE, else /var/cache/tarvolin for root; for another user it is
# /var/cache/tarvolin where a build is complete there, else ~/.cache/tarvolin (or under
# $XDG_CACHE_HOME), a folder that user can write.
# Debian ships no Qt for MinGW; building the one module Tarvolin links takes minutes, so it is
# done once per machine and Qt version and then reused. The installed Linux Qt supplies the host
# tools (moc, rcc, uic), which is why the version must be the same.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//')
cache_root=${1:-${TARVOLIN_QT_CACHE:-}}
if [ -z "$cache_root" ]; then
    cache_root=/var/cache/tarvolin
    if [ "$(id -u)" -ne 0 ] && [ ! -f "$cache_root/qt-$version-mingw/.complete" ]; then
        cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tarvolin
    fi
fi
prefix=$cache_root/qt-$version-mingw
jobs=${TARVOLIN_QT_JOBS:-$(nproc)}

# The stamp is written last, so a build cut short is redone rather than half used.
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache_root" && [ -w "$cache_root" ] || {
    echo "build-qt.sh: cannot write into the cache folder $cache_root" \
        "(TARVOLIN_QT_CACHE names another)" >&2
    exit 1
}
work=$(mktemp -d "$cache_root/.qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A step that fails shows the end of its log, and keeps the whole log beside the cache, since the
# work folder goes with the script.
failed() {
    local what=$1 log=$2 kept=$cache_root/qt-$version-mingw-$(basename "$2")
    tail -n 40 "$log" >&2
    cp "$log" "$kept"
    echo "build-qt.sh: $what failed; its whole log is $kept" >&2
    exit 1
}

# The source comes through apt from the machine's own Debian mirrors: the deb-src lines are
# made from its deb lines, in a private apt state, so the system's own lists are left alone.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^URIs:.*debian' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb\s' /etc/apt/sources.list | sed 's/^deb\s/deb-src /' >"$work/apt/sources.list"
else
    : >"$work/apt/sources.list"
fi
apt_private=(-o "Dir::Etc::sourcelist=$work/apt/sources.list"
    -o "Dir::Etc::sourceparts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
fetching="getting the source of qt6-base"
apt-get "${apt_private[@]}" update -qq >"$work/source.log" 2>&1 \
    || failed "$fetching" "$work/source.log"
(cd "$work" && apt-get "${apt_private[@]}" source -qq \
    "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)") >>"$work/source.log" 2>&1 \
    || failed "$fetching" "$work/source.log"
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || {
    echo "apt-get source qt6-base gave no source folder" >>"$work/source.log"
    failed "$fetching" "$work/source.log"
}

# Debian removes the Wintab headers, so tablet events go; the rest is what Widgets needs and
# nothing more, with Qt's own copies of the libraries Windows does not have.
# Qt is configured for the folder it stays in (its CMake files and its toolchain file for
# programs built with it name absolute paths), with a copy of the toolchain file kept there, so
# the cache does not depend on the checkout that built it.
rm -rf "$prefix"
mkdir -p "$prefix" "$work/build"
cp "$here/mingw-w64-x86_64.cmake" "$prefix/"
cd "$work/build"
"$src/configure" -prefix "$prefix" -release -shared -platform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests -no-opengl -no-dbus -no-icu \
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
    -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent \
    -no-feature-androiddeployqt -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz \
    -qt-freetype -- -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    >"$work/configure.log" 2>&1 || failed "configuring Qt" "$work/configure.log"
cmake --build . --parallel "$jobs" >"$work/build.log" 2>&1 || failed "building Qt" "$work/build.log"
cmake --install . >"$work/install.log" 2>&1 || failed "installing Qt" "$work/install.log"
touch "$prefix/.complete"
echo "$prefix"
