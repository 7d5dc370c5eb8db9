#!/usr/bin/env bash
# Builds textwin and runs its whole test suite: once plainly and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then checks that an
# installed copy builds the examples, runs each fuzz target for three
# minutes and the dev build's tests under valgrind's memcheck. Installs
# what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

for preset in dev asan; do
    echo "=== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "=== $preset: test"
    ctest --preset "$preset"
done

echo "=== install and examples"
scripts/check_install.sh build/dev

echo "=== fuzz, bounded"
scripts/fuzz.sh 180

echo "=== memcheck"
scripts/memcheck.sh build/dev
