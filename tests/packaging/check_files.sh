# Checks shared by the packaging tests: the installed tree under a root folder holds every file
# a desktop looks for, and the desktop entry and metainfo pass their validators.
# Source it in a session of its own (tests/x_session.sh), then call check_installed ROOT VERSION.

installed_files=(
    usr/bin/tarvolin
    usr/share/applications/io.github.quorvane.Tarvolin.desktop
    usr/share/metainfo/io.github.quorvane.Tarvolin.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/tarvolin.svg
    usr/share/doc/tarvolin/LICENSE
)
for size in 16 22 24 32 48 64 128 256; do
    installed_files+=("usr/share/icons/hicolor/${size}x${size}/apps/tarvolin.png")
done

check_installed() {
    local root=$1 version=$2 f
    for f in "${installed_files[@]}"; do
        [ -f "$root/$f" ] || fail "not installed: /$f"
    done
    [ -x "$root/usr/bin/tarvolin" ] || fail "/usr/bin/tarvolin is not executable"

    local desktop=$root/usr/share/applications/io.github.quorvane.Tarvolin.desktop
    local metainfo=$root/usr/share/metainfo/io.github.quorvane.Tarvolin.metainfo.xml
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    # appstreamcli keeps a cache in XDG_CACHE_HOME, which the caller's session has made its own.
    appstreamcli validate --no-net --explain "$metainfo" \
        || fail "appstreamcli rejects the metainfo"

    # What the validators cannot know: the names the files give each other must resolve.
    grep -qx 'Icon=tarvolin' "$desktop" || fail "the desktop entry names another icon"
    grep -qx 'Exec=tarvolin' "$desktop" || fail "the desktop entry starts another program"
    grep -q '^Categories=.*Emulator;' "$desktop" || fail "the desktop entry is not in Emulator"
    grep -q '<launchable type="desktop-id">io.github.quorvane.Tarvolin.desktop</launchable>' \
        "$metainfo" || fail "the metainfo launches another desktop entry"
    grep -q "<release version=\"$version\"" "$metainfo" \
        || fail "the metainfo has no release $version, the version being installed"
}
