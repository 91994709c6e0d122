# Shared helpers of the end-to-end tests: a session of the test's own (tests/x_session.sh: a
# private home and settings folder, an X server with a window manager), and ways to wait for
# windows, type and read the stored configurations. Source it, then call e2e_setup. The
# session's settings (SESSION_DPI, SESSION_SCREEN, SESSION_OPENBOX_RC) apply.

set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"

# How long a wait for a window or an exit may take, in tenths of a second. A wait ends as soon
# as what it waits for happens, so a generous limit costs nothing on a quick machine and keeps a
# sanitized build, started while other tests and the fuzzer hold every core, from failing a
# test that it would pass given a few more seconds.
E2E_WAIT_TENTHS=${E2E_WAIT_TENTHS:-300}

e2e_setup() {
    x_session_start e2e
    E2E_TMP=$SESSION_DIR
    CONF="$XDG_CONFIG_HOME/Tarvolin/Tarvolin.conf"
    export QT_QPA_PLATFORM=xcb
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
    session_track "$E2E_APP"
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
            session_untrack "$E2E_APP"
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
