# Helpers of the end-to-end tests that start the real fs-uae: the fs-uae a test started found
# and waited for, its options read from its log, and the emulator ended by its process id
# however the test ends. Source it after lib.sh's e2e_setup.

FSUAE=$(command -v fs-uae || true)
# fs-uae keeps its folders and log under $HOME, the session's own; no sound device needed.
export SDL_AUDIODRIVER=dummy
LOG="$HOME/FS-UAE/Cache/Logs/fs-uae.log.txt"
FSUAE_PID=""

end_fsuae() {
    [ -n "$FSUAE_PID" ] || return 0
    kill "$FSUAE_PID" 2>/dev/null || true
    for _ in $(seq 50); do running "$FSUAE_PID" || break; sleep 0.1; done
    kill -9 "$FSUAE_PID" 2>/dev/null || true
}
# The launcher started it, so the session knows no id of it until find_fsuae has found one.
session_on_end end_fsuae

# The fs-uae this test started: the one running with this session's HOME.
find_fsuae() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$(readlink -f "$FSUAE")" ] || continue
        tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "HOME=$HOME" || continue
        echo "${p#/proc/}"
        return 0
    done
    return 1
}

# After a start from the launcher: the fs-uae it started, once its Amiga has been reset.
wait_fsuae_reset() {
    for _ in $(seq 100); do
        FSUAE_PID=$(find_fsuae || true)
        [ -n "$FSUAE_PID" ] && break
        sleep 0.1
    done
    [ -n "$FSUAE_PID" ] || fail "fs-uae did not start: $(cat "$E2E_TMP/app.log")"
    for _ in $(seq 300); do
        grep -q "^Reset at" "$LOG" 2>/dev/null && break
        running "$FSUAE_PID" || fail "fs-uae ended early: $(tail -n 20 "$LOG" 2>&1)"
        sleep 0.1
    done
    grep -q "^Reset at" "$LOG" || fail "fs-uae did not reset its Amiga: $(tail -n 20 "$LOG")"
}

# The options fs-uae read from its command line, one "key = value" a line.
read_options() {
    sed -n '/^config (command line arguments)$/,/^libfsemu init$/p' "$LOG" | grep " = " || true
}
