#!/usr/bin/env bash
# Runs every test executable that CTest knows in a build (default: the dev
# build) once, whole, under valgrind's memcheck: any invalid access, use of
# undefined memory or definite or indirect leak fails, and so does a test.
#
#   scripts/memcheck.sh [build directory, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
build_path=$(cd "$build" && pwd)

# "N: Test command: /path/to/executable "--gtest_filter=..." ..." for each
# test; the executables, once each.
mapfile -t executables < <(ctest --test-dir "$build" -N -V |
    sed -n 's/^[0-9]*: Test command: \([^ ]*\).*/\1/p' | sort -u)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

passed=0
failed=0
for executable in "${executables[@]}"; do
    # Only the build's own programs; a test run through a shell or cmake
    # script is no program of ours.
    case "$executable" in
    "$build_path"/*) ;;
    *) continue ;;
    esac
    name=${executable#"$build_path"/}
    log=$logs/$(basename "$executable")
    start=$SECONDS
    # One line per executable; the test's output and valgrind's log only
    # when it fails.
    if valgrind -q --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --log-file="$log.valgrind" \
        "$executable" >"$log.out" 2>&1; then
        echo "memcheck ok      $name ($((SECONDS - start)) s)"
        passed=$((passed + 1))
    else
        echo "memcheck FAILED  $name ($((SECONDS - start)) s)"
        echo "--- the test's output, last 40 lines:"
        tail -n 40 "$log.out"
        echo "--- valgrind:"
        cat "$log.valgrind"
        failed=$((failed + 1))
    fi
done

if [ $((passed + failed)) -eq 0 ]; then
    echo "memcheck: no test executable found in $build" >&2
    exit 1
fi
echo "memcheck: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
