#!/usr/bin/env bash
# Builds textwin-demo (install preset: optimised, no tests, no benchmarks)
# and runs it in this terminal. Installs what building and running it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh demo
cmake --preset install >/dev/null
cmake --build --preset install --target textwin-demo
exec build/install/demo/textwin-demo
