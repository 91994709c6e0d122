# A session of its own for a test, a benchmark or the screenshots, as a desktop gives a program:
# a home (HOME, the XDG folders and TMPDIR in one temporary folder, so that nothing the program,
# the toolkit, the window manager or Wine writes lands in the user's), and with x_session_start
# an X server, a session bus and the openbox window manager. Every process it starts is ended
# by its process id, newest first, and the folder removed, however the script ends.
#
# Source it, then call session_home NAME (a home alone) or x_session_start NAME (which makes the
# home first where there is none yet). Both arm session_end on EXIT. SESSION_DIR is the folder;
# session_track PID adds a process the script started to those ended, session_untrack PID takes
# off one that was seen to end, so that its reused id is never signalled; session_on_end COMMAND
# runs a cleanup of the script's own first (ending what no id names, such as Wine's server). Settings of the X server: SESSION_DPI (96; also the Xft.dpi resource Qt reads, as
# on a desktop with a screen scale), SESSION_SCREEN (1024x768), SESSION_OPENBOX_RC (a
# configuration file for the window manager in place of the system's), SESSION_WINDOW_MANAGER
# (none for a server without one, as a program that watches the windows itself needs).

SESSION_DIR=${SESSION_DIR:-}
SESSION_PIDS=()
SESSION_ON_END=()

session_home() {
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarvolin-${1:-session}.XXXXXX")
    # Armed before the first process starts, so that a set-up that fails half-way still ends
    # what it started.
    trap session_end EXIT
    export HOME="$SESSION_DIR/home"
    export XDG_CONFIG_HOME="$SESSION_DIR/config"
    export XDG_CACHE_HOME="$SESSION_DIR/cache"
    export XDG_DATA_HOME="$SESSION_DIR/data"
    export XDG_STATE_HOME="$SESSION_DIR/state"
    export XDG_RUNTIME_DIR="$SESSION_DIR/run"
    # What the session's programs leave in the temporary folder (Wine its server's folder, a
    # test killed before its own cleanup) goes with it.
    export TMPDIR="$SESSION_DIR/tmp"
    # A desktop's locale reads and writes UTF-8; without one (a bare root shell, a CI runner),
    # Wine and the X tools turn a title or a pasted name beyond ASCII into question marks.
    case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
    *UTF-8* | *utf8*) ;;
    *)
        unset LC_ALL LC_CTYPE
        export LANG=C.UTF-8
        ;;
    esac
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

x_session_start() {
    [ -n "$SESSION_DIR" ] || session_home "${1:-session}"
    unset WAYLAND_DISPLAY
    # A session bus, as a desktop has. Without one, the D-Bus library forks a helper to start a
    # bus; in a sanitized build that child can hang in the allocator, holding the X server's bus
    # selection, and the next start of a program waits on it for ever.
    local bus
    bus=$(dbus-daemon --session --address="unix:dir=$XDG_RUNTIME_DIR" --fork --nopidfile \
        --print-address=1 --print-pid=1)
    session_track "$(sed -n 2p <<<"$bus")"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    # The server picks a free display number itself and reports it once it listens, so that
    # sessions side by side, and any other X server of the machine, never race for one.
    local dpi=${SESSION_DPI:-96}
    Xvfb -displayfd 3 -screen 0 "${SESSION_SCREEN:-1024x768}x24" -dpi "$dpi" -nolisten tcp \
        -noreset 3>"$SESSION_DIR/display" >"$SESSION_DIR/xvfb.log" 2>&1 &
    session_track $!
    local _
    for _ in $(seq 100); do [ -s "$SESSION_DIR/display" ] && break; sleep 0.1; done
    [ -s "$SESSION_DIR/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(head -n 1 "$SESSION_DIR/display")"
    export DISPLAY
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    [ "${SESSION_WINDOW_MANAGER:-openbox}" != none ] || return 0
    local rc=()
    [ -n "${SESSION_OPENBOX_RC:-}" ] && rc=(--config-file "$SESSION_OPENBOX_RC")
    openbox "${rc[@]}" >"$SESSION_DIR/openbox.log" 2>&1 &
    session_track $!
    # The window manager is there once it has named its check window on the root; a window
    # mapped before that would be placed by nobody.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    echo "openbox did not start: $(cat "$SESSION_DIR/openbox.log")" >&2
    return 1
}

session_track() { SESSION_PIDS+=("$1"); }
session_on_end() { SESSION_ON_END+=("$1"); }
session_untrack() {
    local kept=() pid
    for pid in "${SESSION_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    SESSION_PIDS=("${kept[@]}")
}

# Whether the process runs; an ended one that nobody reaps yet (its parent gone, and not every
# container's first process reaps) counts as ended.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ "${state:0:1}" != Z ]
}

# For session_on_end: every Wine process of WINEPREFIX ended, and waited for a while, so that a
# prefix in the session's folder is no longer written to when the folder is removed
# ("wineserver -k" alone returns while the server's programs are still going down).
session_end_wine() {
    wineserver -k 2>/dev/null
    timeout 10 wineserver -w 2>/dev/null
}

session_end() {
    local status=$?
    trap - EXIT
    set +e
    local i pid log command _
    for command in "${SESSION_ON_END[@]}"; do eval "$command"; done
    for ((i = ${#SESSION_PIDS[@]} - 1; i >= 0; i--)); do kill "${SESSION_PIDS[i]}" 2>/dev/null; done
    # Its own children are waited for; the bus, which forked away, is watched until it is gone.
    for pid in "${SESSION_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
        for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
        running "$pid" && kill -9 "$pid" 2>/dev/null
    done
    if [ "$status" -ne 0 ] && [ -n "$SESSION_DIR" ]; then
        for log in "$SESSION_DIR"/*.log; do
            [ -s "$log" ] && { echo "--- ${log##*/}:" >&2; tail -n 20 "$log" >&2; }
        done
    fi
    [ -n "$SESSION_DIR" ] && rm -rf "$SESSION_DIR"
    exit "$status"
}
