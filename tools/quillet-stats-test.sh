#!/bin/sh
# Checks quillet-stats from outside: exact counts, pieces across read blocks, and bad input.
# usage: quillet-stats-test.sh PATH-TO-quillet-stats
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
checks=0

expect() { # name expected-output expected-status args...
    name=$1 expected=$2 status=$3
    checks=$((checks + 1))
    shift 3
    output=$("$tool" "$@" 2>"$dir/stderr")
    code=$?
    if [ "$output" != "$expected" ] || [ "$code" != "$status" ]; then
        echo "FAIL $name: got '$output' (status $code), expected '$expected' (status $status)"
        cat "$dir/stderr"
        failures=$((failures + 1))
    fi
}

printf 'hello world\r\nsecond line\n' > "$dir/small.txt"
expect small "24 4 3" 0 "$dir/small.txt"
expect metrics "4 3" 0 "$dir/small.txt" --metrics lines,words
expect metrics-equals "24" 0 --metrics=characters "$dir/small.txt"

printf '\357\273\277hi\n' > "$dir/bom.txt"
expect bom-dropped "3 1 2" 0 "$dir/bom.txt"

: > "$dir/empty.txt"
expect empty "0 0 0" 0 "$dir/empty.txt"

# 16 characters, 3 words and one CR LF per line; several read blocks long.
awk 'BEGIN { for (i = 0; i < 30000; i++) printf "h\303\251llo w\303\266rld e\314\201 \360\237\207\253\360\237\207\267\r\n" }' > "$dir/lines.txt"
expect many-lines "480000 90000 30001" 0 "$dir/lines.txt"

# No line feed at all, with a two-byte character cut by every read block boundary.
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "\303\251 " }' > "$dir/one-line.txt"
expect one-long-line "400000 200000 1" 0 "$dir/one-line.txt"

printf 'ab\377\n' > "$dir/invalid.txt"
expect invalid-utf8 "" 1 "$dir/invalid.txt"
grep -q "not valid UTF-8" "$dir/stderr" || { echo "FAIL invalid-utf8 message"; failures=$((failures + 1)); }
printf 'a\355\240\200b\n' > "$dir/surrogate.txt"
expect encoded-surrogate "" 1 "$dir/surrogate.txt"
expect directory "" 1 "$dir"
expect missing "" 1 "$dir/missing.txt"
expect bad-metrics "" 1 "$dir/small.txt" --metrics words,pages
expect no-file "" 2

echo "quillet-stats checks: $checks run, $failures failed"
[ "$failures" -eq 0 ]
