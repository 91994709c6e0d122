#!/usr/bin/env bash
# The two windows as the window manager sees them, on a 96 and on a 192 dpi screen: their
# opening size in screen pixels follows the screen, both can be maximized and resized (never
# below that size), and the editor is a utility window that stays off the taskbar.
# Usage: look_e2e.sh path/to/tarvolin [screenshot-folder]
TARVOLIN=$1
SHOTS=${2:-}
LIB="$(dirname "$0")/lib.sh"

has() { grep -qx "$2" <<<"$1"; }
# The least size a window asks the window manager for, as "WIDTH HEIGHT".
min_size() { xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size/ { sub(/.*: /, ""); sub(/ by /, " "); print }'; }

check_screen() {
    local scale=$1
    . "$LIB"
    SESSION_DPI=$((96 * scale)) SESSION_SCREEN=$((1024 * scale))x$((768 * scale)) e2e_setup

    start_app
    local main editor actions
    main=$(wait_window "^Tarvolin by Quorvane v1.0$")
    # The client area is 7305 x 4215 twips: 487 x 281 pixels at 96 dpi.
    xwininfo -id "$main" | grep -q "Width: $((487 * scale))$" || fail "launcher width at scale $scale"
    xwininfo -id "$main" | grep -q "Height: $((281 * scale))$" || fail "launcher height at scale $scale"
    actions=$(window_atoms "$main" _NET_WM_ALLOWED_ACTIONS)
    has "$actions" _NET_WM_ACTION_MINIMIZE || fail "the launcher cannot be minimized"
    has "$actions" _NET_WM_ACTION_CLOSE || fail "the launcher cannot be closed"
    for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
        has "$actions" $action || fail "the launcher does not allow $action"
    done
    min_size "$main" | grep -qx "$((487 * scale)) $((281 * scale))" \
        || fail "the launcher's least size at scale $scale: $(min_size "$main")"
    has "$(window_atoms "$main" _NET_WM_WINDOW_TYPE)" _NET_WM_WINDOW_TYPE_NORMAL \
        || fail "the launcher is not a normal window"
    ! has "$(window_atoms "$main" _NET_WM_STATE)" _NET_WM_STATE_SKIP_TASKBAR \
        || fail "the launcher is off the taskbar"

    keys alt+a
    editor=$(wait_window "^Tarvolin - change Config unnamed$")
    xwininfo -id "$editor" | grep -q "Width: $((581 * scale))$" || fail "editor width at scale $scale"
    xwininfo -id "$editor" | grep -q "Height: $((338 * scale))$" || fail "editor height at scale $scale"
    has "$(window_atoms "$editor" _NET_WM_WINDOW_TYPE)" _NET_WM_WINDOW_TYPE_UTILITY \
        || fail "the editor is not a tool window"
    local state
    state=$(window_atoms "$editor" _NET_WM_STATE)
    has "$state" _NET_WM_STATE_SKIP_TASKBAR || fail "the editor shows on the taskbar: $state"
    has "$state" _NET_WM_STATE_MODAL || fail "the editor is not modal: $state"
    actions=$(window_atoms "$editor" _NET_WM_ALLOWED_ACTIONS)
    for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
        has "$actions" $action || fail "the editor does not allow $action"
    done
    min_size "$editor" | grep -qx "$((581 * scale)) $((338 * scale))" \
        || fail "the editor's least size at scale $scale: $(min_size "$editor")"

    keys Return
    wait_gone "change Config"

    # The Delete question carries the program's icon, and its title is not cut.
    local question
    keys alt+d
    question=$(wait_window "^Delete a Tarvolin config$")
    [ "$(xprop -id "$question" _NET_WM_ICON | wc -c)" -gt 1000 ] || fail "the question has no icon"
    [ -n "${SHOTS:-}" ] && window_shot "$question" "$SHOTS/question-$scale.png"
    keys alt+n
    wait_gone "^Delete a Tarvolin config$"
    keys alt+F4
    wait_exit
}

(check_screen 1) || exit 1
(check_screen 2) || exit 1
echo "look: both windows as expected at 96 and 192 dpi"
