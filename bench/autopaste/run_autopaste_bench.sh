#!/bin/sh
# Runs the Auto Paste benchmarks: capture latency and idle CPU on a private Xvfb display (the
# copies come from other X clients), then one large capture off screen.
# usage: bench/autopaste/run_autopaste_bench.sh [BUILD_DIR]
#   BUILD_DIR holds a Release build with QUILLET_BUILD_BENCH=ON; autopaste_bench is built first.
#   COPIES=n (default 40), IDLE_SECONDS=n (default 60), NOTE_MB / TEXT_MB (default 100 / 10).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/build-bench}
. "$repo/bench/support/private_display.sh"
bench_build "$build" autopaste_bench
bench=$build/bench/autopaste/autopaste_bench

private_work autopaste-bench
private_display "$work"

echo "machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
DISPLAY=$display "$bench" latency "${COPIES:-40}"
DISPLAY=$display "$bench" idle "${IDLE_SECONDS:-60}"
"$bench" append "${NOTE_MB:-100}" "${TEXT_MB:-10}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
