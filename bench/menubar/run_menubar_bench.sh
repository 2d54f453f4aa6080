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
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_BENCH=ON \
        -DQUILLET_BUILD_TESTS=OFF > /dev/null
fi
ninja -C "$build" -j2 menubar_bench > /dev/null
bench=$build/bench/menubar/menubar_bench

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-menubar-bench.XXXXXX")
pids=
cleanup() {
    for pid in $pids; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids="$!"
i=0
while [ ! -s "$work/display" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=:$(cat "$work/display")

# A home of its own, so no other running copy and no saved preferences take part.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox > /dev/null 2>&1 &
pids="$pids $!"
tint2 > /dev/null 2>&1 &
pids="$pids $!"
sleep 1

echo "machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
"$bench" panel "${OPENS:-30}" "${NOTES:-50}"
"$bench" typing "${KEYS:-200}" "${NOTE_MB:-100}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
