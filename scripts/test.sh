#!/usr/bin/env bash
# Builds textwin and runs its whole test suite: once plainly and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then checks that an
# installed copy builds the examples. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

for preset in dev asan; do
    echo "=== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "=== $preset: test"
    ctest --preset "$preset"
done

echo "=== install and examples"
scripts/check_install.sh build/dev
