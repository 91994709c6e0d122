#!/usr/bin/env bash
# Takes the README's pictures of both windows in a private X server, at 96 dpi and at 192 dpi
# (a screen scale of 2): launcher.png, editor.png, editor-fs-uae.png (the editor on an fs-uae
# line), launcher-grown.png and editor-grown.png (both windows made larger, on a collection of
# games), and the same with -2x.
# Usage: packaging/screenshots.sh path/to/tarvolin [folder, default docs]
set -euo pipefail
TARVOLIN=$(realpath "$1")
OUT=$(realpath -m "${2:-$(dirname "$0")/../docs}")
LIB="$(dirname "$0")/../tests/e2e/lib.sh"
mkdir -p "$OUT"

shoot() {
    local scale=$1 suffix=$2
    . "$LIB"
    session_home screenshots
    # Openbox keeps a maximize button on windows it will not maximize; its default theme draws
    # it like a live one, this variant of the theme greys it out, so the pictures tell the truth.
    local rc=$SESSION_DIR/openbox-rc.xml
    sed 's#<name>Clearlooks</name>#<name>Clearlooks-3.4</name>#' /etc/xdg/openbox/rc.xml >"$rc"
    SESSION_OPENBOX_RC=$rc SESSION_DPI=$((96 * scale)) \
        SESSION_SCREEN=$((1024 * scale))x$((768 * scale)) e2e_setup

    mkdir -p "$(dirname "$CONF")"
    cat >"$CONF" <<'CONF'
[configs]
Anzahl=4
%200n=Workbench 1.3 on an A500
%200c=uae -r kick13.rom -0 workbench13.adf -s chipmem=2
%201n=Workbench 3.1 on an A1200
%201c=uae -r kick31.rom -0 workbench31.adf -s cpu_type=68020
%202n=Games from DF0: and DF1:
%202c=uae -0 games1.adf -1 games2.adf
%203n=Hard disk
%203c=uae -m work:/home/amiga/work
CONF

    # The editor's browser opens at the current folder: give it one a user would have.
    mkdir -p "$E2E_TMP/UAE/Disks" "$E2E_TMP/UAE/HardDisk"
    touch "$E2E_TMP/UAE/"{uae,kick13.rom,kick31.rom,workbench13.adf,workbench31.adf,games1.adf}
    cd "$E2E_TMP/UAE"
    start_app
    local main editor
    main=$(wait_window "^Tarvolin by Quorvane v1.0$")
    keys Down Down
    window_shot "$main" "$OUT/launcher$suffix.png"
    keys alt+e
    editor=$(wait_window "^Tarvolin - change Config ")
    window_shot "$editor" "$OUT/editor$suffix.png"
    keys Return
    wait_gone "change Config"
    # The same configuration written for fs-uae: the lists show what it has no option for.
    keys alt+e
    editor=$(wait_window "^Tarvolin - change Config ")
    keys Tab ctrl+a
    type_text "fs-uae --floppy_drive_0=games1.adf --floppy_drive_1=games2.adf --chip_memory=1024 "
    keys Home
    window_shot "$editor" "$OUT/editor-fs-uae$suffix.png"
    keys Return
    wait_gone "change Config"
    keys alt+F4
    wait_exit

    # A collection of games, TOSEC-named, with both windows grown.
    local games="$E2E_TMP/Amiga/Games" title i=0
    mkdir -p "$games"
    {
        echo "[configs]"
        echo "Anzahl=24"
        while read -r title; do
            echo "%20${i}n=$title"
            echo "%20${i}c=fs-uae --floppy_drive_0=\"$games/$title (Disk 1 of 2).adf\" --amiga_model=A500"
            touch "$games/$title (Disk 1 of 2).adf" "$games/$title (Disk 2 of 2).adf"
            i=$((i + 1))
        done <<'GAMES'
Another World (1991)(Delphine)
Alien Breed (1991)(Team17)
Agony (1992)(Psygnosis)
Battle Isle (1991)(Blue Byte)
Beneath a Steel Sky (1994)(Virgin)
Cannon Fodder (1993)(Virgin)
Chaos Engine, The (1993)(Renegade)
Dungeon Master (1988)(FTL)
Elite (1988)(Firebird)
Flashback (1993)(U.S. Gold)
Frontier - Elite II (1993)(GameTek)
Great Giana Sisters, The (1987)(Rainbow Arts)
Indiana Jones and the Fate of Atlantis (1993)(LucasArts)
Lemmings (1991)(Psygnosis)
Lotus Turbo Challenge (1990)(Magnetic Fields)
Monkey Island 2 - LeChuck's Revenge (1992)(LucasArts)
Pinball Dreams (1992)(21st Century)
Project-X (1992)(Team17)
Sensible Soccer (1992)(Renegade)
Settlers, The (1993)(Blue Byte)
Shadow of the Beast (1989)(Psygnosis)
Speedball 2 (1990)(Image Works)
Turrican II (1991)(Rainbow Arts)
Zool (1992)(Gremlin)
GAMES
    } >"$CONF"
    start_app
    main=$(wait_window "^Tarvolin by Quorvane v1.0$")
    xdotool windowsize "$main" $((680 * scale)) $((520 * scale))
    sleep 0.5
    keys End Up Up Up Up Up Up Up Up Up
    window_shot "$main" "$OUT/launcher-grown$suffix.png"
    keys F2
    editor=$(wait_window "^Tarvolin - change Config ")
    xdotool windowsize "$editor" $((900 * scale)) $((520 * scale))
    sleep 0.5
    window_shot "$editor" "$OUT/editor-grown$suffix.png"
    keys Return
    wait_gone "change Config"
    keys alt+F4
    wait_exit
}

(shoot 1 "") || exit 1
(shoot 2 "-2x") || exit 1
echo "screenshots in $OUT"
