#!/usr/bin/env bash
# Builds textwin-demo and runs it in this terminal. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target textwin-demo
exec build/release/demo/textwin-demo
