#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/hosts/desktop/dovetide "$@"
