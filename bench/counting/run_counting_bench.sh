#!/bin/sh
# Times quillet-stats against `wc -lwm` (C.UTF-8) on 100 MB of generated English and of generated
# mixed-script text, same files, same run; prints times, throughput and ratios.
# usage: bench/counting/run_counting_bench.sh [BUILD_DIR]
#   BUILD_DIR holds a Release (-O2) build; quillet-stats is built there first when missing.
#   RUNS=n (default 5): each command runs n times, taking turns with wc, and the medians count
#   (wall and CPU apart); the load average is printed before and after.
#   MEGABYTES=n (default 100): size of each generated text.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/build-counting-bench}
runs=${RUNS:-5}
megabytes=${MEGABYTES:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-counting-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

tool=$build/tools/quillet-stats
if [ ! -x "$tool" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DQUILLET_BUILD_BENCH=ON -DQUILLET_SANITIZE=OFF > "$work/cmake.log"
    ninja -C "$build" -j2 quillet-stats > "$work/ninja.log"
fi

for kind in english mixed; do
    python3 "$here/generate_counting_texts.py" "$kind" "$megabytes" "$work/$kind.txt"
    cat "$work/$kind.txt" > /dev/null # into the page cache before any timing
done

# time_once LABEL COMMAND...: runs the command once, appends "wall user sys" to $work/LABEL.times.
time_once() {
    label=$1
    shift
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > "$work/$label.out"
    cat "$work/time" >> "$work/$label.times"
}

# medians LABEL: the median wall time and the median CPU time (user + sys) of LABEL's runs.
medians() {
    pick='{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    wall=$(awk '{ print $1 }' "$work/$1.times" | sort -n | awk "$pick")
    cpu=$(awk '{ print $2 + $3 }' "$work/$1.times" | sort -n | awk "$pick")
    echo "$wall $cpu"
}

echo "quillet-stats: $tool"
echo "wc: $(wc --version | head -n 1), LC_ALL=C.UTF-8; medians of $runs runs; files in the page cache"
echo "machine: $(nproc) cores, load average at the start $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
printf '%-8s %-36s %8s %8s %12s %12s\n' text command "wall s" "cpu s" "MB/s wall" "MB/s cpu"
for kind in english mixed; do
    file=$work/$kind.txt
    size=$(wc -c < "$file")
    # wc and quillet-stats take turns, so that both meet the same load.
    i=0
    while [ "$i" -lt "$runs" ]; do
        time_once wc-$kind env LC_ALL=C.UTF-8 wc -lwm "$file"
        time_once all-$kind "$tool" "$file"
        for metric in characters words lines; do
            time_once $metric-$kind "$tool" "$file" --metrics $metric
        done
        i=$((i + 1))
    done
    wc_time=$(medians wc-$kind)
    q_time=$(medians all-$kind)
    time_characters=$(medians characters-$kind)
    time_words=$(medians words-$kind)
    time_lines=$(medians lines-$kind)
    row() { echo "$2" | awk -v kind="$kind" -v what="$1" -v size="$size" \
        '{ printf "%-8s %-36s %8.2f %8.2f %12.0f %12.0f\n", kind, what, $1, $2,
           size / 1e6 / ($1 > 0 ? $1 : 0.01), size / 1e6 / ($2 > 0 ? $2 : 0.01) }'; }
    row "wc -lwm" "$wc_time"
    row "quillet-stats (all three)" "$q_time"
    row "quillet-stats --metrics characters" "$time_characters"
    row "quillet-stats --metrics words" "$time_words"
    row "quillet-stats --metrics lines" "$time_lines"
    echo "$q_time $wc_time" | awk -v kind="$kind" \
        '{ printf "%-8s ratio quillet-stats / wc -lwm: wall %.2f, cpu %.2f\n", kind, $1 / $3, $2 / $4 }'
    echo "$kind counts: quillet-stats (characters words lines) $(cat "$work/all-$kind.out");" \
        "wc (lines words characters) $(awk '{ print $1, $2, $3 }' "$work/wc-$kind.out")"
done
echo "load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"
