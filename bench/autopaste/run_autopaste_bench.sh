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
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_BENCH=ON \
        -DQUILLET_BUILD_TESTS=OFF > /dev/null
fi
ninja -C "$build" -j2 autopaste_bench > /dev/null
bench=$build/bench/autopaste/autopaste_bench

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-autopaste-bench.XXXXXX")
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
display=:$(cat "$work/display")

# A home of its own, so no other running copy and no saved preferences take part.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
DISPLAY=$display "$bench" latency "${COPIES:-40}"
DISPLAY=$display "$bench" idle "${IDLE_SECONDS:-60}"
"$bench" append "${NOTE_MB:-100}" "${TEXT_MB:-10}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
