#!/usr/bin/env bash
# A screen reader's view of both windows through the real stack: the program started with Qt's
# accessibility bridge on, on the session's private bus with an accessibility bus and registry
# of its own, driven by keys with xdotool, while atspi_check.py listens to the events the bridge
# sends and reads the tree (names, roles, states, focus). Skipped, with the reason, where the
# accessibility bus cannot start.
# Usage: accessibility_e2e.sh path/to/tarvolin
TARVOLIN=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
# Debian's own Python, which python3-pyatspi installs into (a python3 earlier on PATH may be
# another).
PYTHON=/usr/bin/python3
LAUNCHER=/usr/libexec/at-spi-bus-launcher
skip() {
    echo "SKIP: $*"
    exit 77
}
[ -x "$LAUNCHER" ] || skip "no $LAUNCHER (Debian's at-spi2-core)"
"$PYTHON" -c "import pyatspi" 2>/dev/null || skip "no pyatspi for $PYTHON (python3-pyatspi)"
e2e_setup

# The accessibility bus, as a desktop session starts it: its launcher on the session bus starts
# a bus of its own, where the registry is started on the first ask.
"$LAUNCHER" --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
bus_launcher=$!
session_track "$bus_launcher"
address=""
for _ in $(seq 50); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$address" ] && break
    running "$bus_launcher" || break
    sleep 0.1
done
[ -n "$address" ] || skip "the accessibility bus did not start: $(cat "$E2E_TMP/atspi.log")"
# Every process the launcher started, and theirs, ended by its id with the session.
track_bus_children() {
    local pid child
    for pid in "$@"; do
        for child in $(pgrep -P "$pid"); do
            case " ${SESSION_PIDS[*]} " in *" $child "*) continue ;; esac
            session_track "$child"
            track_bus_children "$child"
        done
    done
}

mkdir -p "$E2E_TMP/games/disks" "$(dirname "$CONF")"
: >"$E2E_TMP/games/Lemmings.adf"
cat >"$CONF" <<CONFIG
[configs]
Anzahl=4
%200n=Lemmings
%200c=uae -0 $E2E_TMP/games/Lemmings.adf
%201n=Turrican II
%201c=uae -s 4
%202n=Zool
%202c=uae
%203n=Alpha
%203c=uae
CONFIG

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# The browser opens in the current folder for a line without files: this one, known.
cd "$E2E_TMP/games"
start_app
cd - >/dev/null
wait_window "^Tarvolin by Quorvane v1.0$" >/dev/null
track_bus_children "$bus_launcher"
status=0
"$PYTHON" "$here/atspi_check.py" "$E2E_TMP" >"$E2E_TMP/check.log" 2>&1 || status=$?
# The registry is started on the checker's first ask.
track_bus_children "$bus_launcher"
cat "$E2E_TMP/check.log"
[ "$status" -eq 77 ] && skip "the registry did not answer"
[ "$status" -eq 0 ] || fail "a screen reader would not hear what it should (above)"
wait_exit
