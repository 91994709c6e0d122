# Shared helpers of the end-to-end tests: a private X server with a window manager, a private
# settings folder, and ways to wait for windows, type and read the stored configurations.
# Source it, then call e2e_setup. E2E_DPI (default 96) sets the screen's dots per inch the way a
# desktop with a screen scale does: the X server's size and the Xft.dpi resource Qt reads;
# E2E_SCREEN (default 1024x768) its size in pixels; E2E_OPENBOX_RC a configuration file for
# the window manager in place of the system's.

set -euo pipefail

# How long a wait for a window or an exit may take, in tenths of a second. A wait ends as soon
# as what it waits for happens, so a generous limit costs nothing on a quick machine and keeps a
# sanitized build, started while other tests and the fuzzer hold every core, from failing a
# test that it would pass given a few more seconds.
E2E_WAIT_TENTHS=${E2E_WAIT_TENTHS:-300}

e2e_setup() {
    E2E_TMP=$(mktemp -d /tmp/tarvolin-e2e.XXXXXX)
    # Armed before the first process starts, so that a set-up that fails half-way (no xrdb, no
    # window manager) still ends the X server it started.
    E2E_PIDS=()
    trap e2e_teardown EXIT
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    export XDG_CACHE_HOME="$E2E_TMP/cache"
    export XDG_RUNTIME_DIR="$E2E_TMP/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    CONF="$XDG_CONFIG_HOME/Tarvolin/Tarvolin.conf"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    # A session bus of the test's own, as a desktop has. Without one, the D-Bus library forks a
    # helper to start a bus; in a sanitized build that child can hang in the allocator, holding
    # the X server's bus selection, and the next start of the program waits on it for ever.
    local bus
    bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    # The server picks a free display number itself and reports it, so that tests started side
    # by side never race for the same one.
    local dpi=${E2E_DPI:-96}
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -dpi "$dpi" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    E2E_PIDS+=("$E2E_XVFB")
    for _ in $(seq 100); do [ -s "$E2E_TMP/display" ] && break; sleep 0.1; done
    [ -s "$E2E_TMP/display" ] || { cat "$E2E_TMP/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    local rc=()
    [ -n "${E2E_OPENBOX_RC:-}" ] && rc=(--config-file "$E2E_OPENBOX_RC")
    openbox "${rc[@]}" >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM=$!
    E2E_PIDS+=("$E2E_WM")
    sleep 0.5
}

# Ends every process the test started, by its id, newest first (the program before the
# window manager before the X server), whichever way the test ends.
e2e_teardown() {
    local status=$?
    trap - EXIT
    local i
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[i]}" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$status" -eq 0 ]; then rm -rf "$E2E_TMP"; else echo "left for a look: $E2E_TMP" >&2; fi
    exit "$status"
}

# Records a process the test started in the background, so that the teardown ends it; one
# seen to end is taken off again, so that its id, once reused, is never signalled.
track_pid() { E2E_PIDS+=("$1"); }
untrack_pid() {
    local kept=() pid
    for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    E2E_PIDS=("${kept[@]}")
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "${CONF:-}" ] && { echo "--- settings file:" >&2; cat "$CONF" >&2; }
    exit 1
}

# Starts the program in the background.
start_app() {
    "$TARVOLIN" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP=$!
    track_pid "$E2E_APP"
}

# Waits until a visible window whose title matches the pattern exists and has the focus.
wait_window() {
    local pattern=$1 id=""
    for _ in $(seq "$E2E_WAIT_TENTHS"); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window named '$pattern'"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    sleep 0.3
    echo "$id"
}

wait_gone() {
    local pattern=$1
    for _ in $(seq "$E2E_WAIT_TENTHS"); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window '$pattern' is still there"
}

# Waits until the program's process has ended; fails after a few seconds, or when Qt said it
# was started on another thread than main()'s.
wait_exit() {
    for _ in $(seq "$E2E_WAIT_TENTHS"); do
        if ! kill -0 "$E2E_APP" 2>/dev/null; then
            untrack_pid "$E2E_APP"
            E2E_APP=""
            ! grep -q "not created in the main() thread" "$E2E_TMP/app.log" \
                || fail "Qt took another thread for the main one: $(cat "$E2E_TMP/app.log")"
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end"
}

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --clearmodifiers --delay 20 "$1"; sleep 0.2; }

# The stored text of a key of the [configs] group, as the file holds it.
stored() {
    sed -n '/^\[configs\]/,/^\[/p' "$CONF" | grep -m1 "^$1=" | cut -d= -f2-
}

expect_stored() {
    local got
    got=$(stored "$1" || true)
    [ "$got" = "$2" ] || fail "key $1 holds '$got', expected '$2'"
}

screenshot() { import -window root "$1" 2>/dev/null || true; }

# The window with the given id as the window manager frames it: title bar and border included.
# import -frame finds the frame itself, and so does not depend on how deep the manager nests it.
window_shot() { import -window "$1" -frame "$2"; }

# The atoms of a window property, one a line: window_atoms ID _NET_WM_STATE
window_atoms() { xprop -id "$1" "$2" | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n'; }

# Pointer positions inside a window come from its layout in twips, at 15 twips a pixel, from
# the client area's corner, which pointer_origin ID reads into X and Y; xwininfo, as xdotool's
# geometry counts the window manager's frame twice.
pointer_origin() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } END { print "X=" x " Y=" y }')"
}
at() { # left top (twips) -> screen pixels, a few pixels into the control
    echo $((X + $1 / 15 + ${3:-20})) $((Y + $2 / 15 + ${4:-7}))
}
row() { # list-left list-top row: the middle of that row of an option list (13 pixels a row)
    at "$1" "$2" 20 $((1 + $3 * 13 + 6))
}
double_click() {
    xdotool mousemove --sync $1 $2 click --repeat 2 --delay 80 1
    sleep 0.3
}
click() {
    xdotool mousemove --sync $1 $2 click 1
    sleep 0.3
}
