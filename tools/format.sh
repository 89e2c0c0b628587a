#!/usr/bin/env bash
# Formats the C++ sources in place; with --check, only reports what would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format "${mode[@]}"
