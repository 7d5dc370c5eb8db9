#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset) and runs each for a bounded
# time on a copy of its corpus under fuzz/corpus/ (one folder per target,
# named as the target), so a plain run never changes the repository. Fails
# on a crash, a leak, a broken invariant or a hang, and keeps the input that
# caused it under build/fuzz/artifacts/.
#
# With --keep, the inputs a run found that reach code the corpus does not
# yet reach are merged into fuzz/corpus/<target>/ (libFuzzer's -merge=1:
# only what adds coverage, the seeds already there untouched), to be
# committed.
#
#   scripts/fuzz.sh [--keep] [seconds per target, default 60] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
if [ "${1:-}" = --keep ]; then
    keep=true
    shift
fi
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for folder in fuzz/corpus/*/; do
        targets+=("$(basename "$folder")")
    done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
    program="build/fuzz/fuzz/$target"
    if [ ! -x "$program" ] || [ ! -d "fuzz/corpus/$target" ]; then
        echo "$target: no such fuzz target with a corpus under fuzz/corpus/"
        exit 1
    fi
    corpus="$work/$target"
    cp -r "fuzz/corpus/$target" "$corpus"
    seeds=$(find "$corpus" -type f | wc -l)
    log="$work/$target.log"
    echo "=== $target: ${seconds}s from $seeds inputs"
    if ! "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target FAILED; the input is kept in $artifacts/"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    elapsed=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    echo "$target: $runs executions in ${elapsed}s ($rate/s), corpus $seeds -> $(find "$corpus" -type f | wc -l) inputs, nothing found"

    if $keep; then
        before=$(find "fuzz/corpus/$target" -type f | wc -l)
        if ! "$program" -merge=1 -timeout=10 "fuzz/corpus/$target" "$corpus" >"$log" 2>&1; then
            tail -n 30 "$log"
            echo "$target: merging into fuzz/corpus/$target FAILED"
            exit 1
        fi
        after=$(find "fuzz/corpus/$target" -type f | wc -l)
        echo "$target: kept $((after - before)) new inputs in fuzz/corpus/$target ($after in all, $(du -sk "fuzz/corpus/$target" | cut -f1) KiB)"
    fi
done
