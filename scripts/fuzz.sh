#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset) and runs each for a bounded
# time on a copy of its seed corpus under fuzz/corpus/, so the repository is
# never changed. Fails on a crash, a leak, a broken invariant or a hang, and
# keeps the input that caused it under build/fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(video_fuzz window_fuzz key_decoder_fuzz render_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
    corpus="$work/$target"
    cp -r "fuzz/corpus/$target" "$corpus"
    seeds=$(find "$corpus" -type f | wc -l)
    log="$work/$target.log"
    echo "=== $target: ${seconds}s from $seeds seeds"
    if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target FAILED; the input is kept in $artifacts/"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    elapsed=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    echo "$target: $runs executions in ${elapsed}s ($rate/s), corpus $seeds -> $(find "$corpus" -type f | wc -l) inputs, nothing found"
done
