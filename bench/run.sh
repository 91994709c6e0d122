#!/usr/bin/env bash
# Builds the benchmarks and prints every figure: median of several runs (spread in brackets),
# each beside its baseline measured in the same run, and their ratio.
#   ./bench/run.sh            (TARVOLIN_BENCH_RUNS=N for more or fewer runs; 7 by default)
#   BENCH_BASELINE=DIR ./bench/run.sh   also runs another build (an earlier version built with
#                             -DBUILD_BENCHMARKS=ON): its program started in the same turns as
#                             this one's, its store benchmark in turns with this one's,
#                             BENCH_ROUNDS times (2 by default)
# Runs on a private Xvfb display when Xvfb is installed, else on Qt's offscreen platform (where
# the start-up benchmark, which watches the windows on the X server, cannot run).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" >/dev/null

work=$(mktemp -d /tmp/tarvolin-bench.XXXXXX)
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
    for n in $(seq 150 200); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    export DISPLAY=":$n"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    export QT_QPA_PLATFORM=xcb
    echo "Display: Xvfb $DISPLAY"
else
    export QT_QPA_PLATFORM=offscreen
    echo "Display: Qt offscreen (Xvfb not installed)"
fi
echo "Runs: ${TARVOLIN_BENCH_RUNS:-7}; figures are median (min-max)"
echo
if [ -z "${BENCH_BASELINE:-}" ]; then
    [ -n "$xvfb" ] && "$build_dir/bench/bench_startup"
    "$build_dir/bench/bench_store"
    (cd "$build_dir" && ./bench/bench_editor)
    (cd "$build_dir" && ./bench/bench_import)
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
