#!/usr/bin/env bash
# Builds the benchmarks and prints every figure: median of several runs (spread in brackets),
# each beside its baseline measured in the same run, and their ratio.
#   ./bench/run.sh            (TARVOLIN_BENCH_RUNS=N for more or fewer runs; 7 by default)
#   BENCH_BASELINE=DIR ./bench/run.sh   also runs another build (an earlier version built with
#                             -DBUILD_BENCHMARKS=ON): its program started in the same turns as
#                             this one's, its store benchmark in turns with this one's,
#                             BENCH_ROUNDS times (2 by default), and a collection dropped on
#                             both programs in turns (bench_import_drop.py)
# Runs in a session of its own (tests/x_session.sh): a private home, and an X server when Xvfb
# is installed, else Qt's offscreen platform (where the start-up benchmark, which watches the
# windows on the X server, cannot run).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" >/dev/null

. tests/x_session.sh
if command -v Xvfb >/dev/null; then
    # The start-up benchmark is the window manager itself: it watches the top-level windows
    # map on the root and pings them, which a window manager's frames would hide from it.
    SESSION_SCREEN=1280x1024 SESSION_WINDOW_MANAGER=none x_session_start bench
    export QT_QPA_PLATFORM=xcb
    echo "Display: Xvfb $DISPLAY"
else
    session_home bench
    unset DISPLAY
    export QT_QPA_PLATFORM=offscreen
    echo "Display: Qt offscreen (Xvfb not installed)"
fi
echo "Runs: ${TARVOLIN_BENCH_RUNS:-7}; figures are median (min-max)"
# A collection dropped on the running programs from outside, on the disk (a tmpfs /tmp would
# hide what walking real folders costs), its folder removed however the run ends.
drop_bench() {
    local folder="$build_dir/bench-import-drop"
    session_on_end "rm -rf '$folder'"
    /usr/bin/python3 bench/bench_import_drop.py "$folder" "$@"
    rm -rf "$folder"
}
echo
if [ -z "${BENCH_BASELINE:-}" ]; then
    [ -n "${DISPLAY:-}" ] && "$build_dir/bench/bench_startup"
    "$build_dir/bench/bench_store"
    (cd "$build_dir" && ./bench/bench_editor)
    (cd "$build_dir" && ./bench/bench_import)
    [ -n "${DISPLAY:-}" ] && drop_bench "$build_dir/tarvolin"
    exit 0
fi
for round in $(seq "${BENCH_ROUNDS:-2}"); do
    echo "== round $round: start-up, this build and $BENCH_BASELINE in turns"
    TARVOLIN_BENCH_BASELINE_PROGRAM="$BENCH_BASELINE/tarvolin" "$build_dir/bench/bench_startup"
    for dir in "$build_dir" "$BENCH_BASELINE"; do
        echo "== round $round: store, $dir"
        "$dir/bench/bench_store"
    done
done
[ -n "${DISPLAY:-}" ] && drop_bench "$build_dir/tarvolin" "$BENCH_BASELINE/tarvolin"
exit 0
