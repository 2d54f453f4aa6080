#!/usr/bin/env bash
# Builds the tests that run code on several threads with ThreadSanitizer into build/tsan and runs
# them. Only those targets are built, to keep it quick. Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
install_missing_packages "${QUILLET_BUILD_PACKAGES[@]}"

# Snapshots shared with the counting worker, the count scheduler and its serial queue, the
# parallel counter, the single-instance channel and settings file watched from other threads,
# documents and recovery copies written on the document write thread, and long files decoded in
# two halves at once.
tests=(TextSnapshotTest QueuesTest StatisticsSchedulerTest EditorStatisticsTest StatisticsCounterTest
       InstanceChannelTest InstanceLockTest UserDefaultsTest DocumentBackgroundSaveTest NoteDocumentFileTest)

build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_TSAN=ON -DQUILLET_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${tests[@]}"

export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R "$regex" "$@"
