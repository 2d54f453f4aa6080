#!/bin/sh
# Runs the tray benchmarks on a private Xvfb display with openbox and tint2 as the tray host (the
# bubble and the panel are placed at the tray item).
# usage: bench/menubar/run_menubar_bench.sh [BUILD_DIR]
#   BUILD_DIR holds a Release build with QUILLET_BUILD_BENCH=ON; menubar_bench is built first.
#   OPENS=n (default 30), NOTES=n (default 50), KEYS=n (default 200), NOTE_MB=n (default 100).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/build-bench}
. "$repo/bench/support/private_display.sh"
bench_build "$build" menubar_bench
bench=$build/bench/menubar/menubar_bench

private_work menubar-bench
private_display "$work"
export DISPLAY=$display
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
openbox > /dev/null 2>&1 &
pids="$pids $!"
tint2 > /dev/null 2>&1 &
pids="$pids $!"
sleep 1

echo "machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
"$bench" panel "${OPENS:-30}" "${NOTES:-50}"
"$bench" typing "${KEYS:-200}" "${NOTE_MB:-100}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
