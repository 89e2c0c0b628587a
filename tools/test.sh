#!/usr/bin/env bash
# Builds the game and its tests and runs them headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev -j "$(nproc)" "$@"
