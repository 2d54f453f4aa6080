# Sourced by the benchmark scripts that need a display. Expects $repo (the source tree).

# bench_build BUILD_DIR TARGET: configures a Release build with the benchmarks in BUILD_DIR when it
# has none yet, then builds TARGET.
bench_build() {
    if [ ! -f "$1/build.ninja" ]; then
        cmake -S "$repo" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_BENCH=ON \
            -DQUILLET_BUILD_TESTS=OFF > /dev/null
    fi
    ninja -C "$1" -j2 "$2" > /dev/null
}

# private_work NAME: a temporary folder in $work, removed on exit together with every process
# whose id is in $pids.
private_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-$1.XXXXXX")
    pids=
    trap private_cleanup EXIT INT TERM
}
private_cleanup() {
    for pid in $pids; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}

# private_display WORK: starts Xvfb on a free display, sets $display to it and adds the server to
# $pids; then gives this shell a home of its own under WORK, so that no other running copy and no
# saved preferences take part.
private_display() {
    # Xvfb picks a free display and writes its number to the descriptor it is given.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$1/display" 2> "$1/xvfb.log" &
    pids="$pids $!"
    i=0
    while [ ! -s "$1/display" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    display=:$(cat "$1/display")
    export HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_DATA_HOME="$1/home/.local/share"
    export XDG_RUNTIME_DIR="$1/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
