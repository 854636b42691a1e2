#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the root .clang-format (run `clang-format -i FILE` to fix).
set -euo pipefail
cd "${1:-.}"
unformatted=$(git ls-files -z -- '*.h' '*.cpp' |
  xargs -0 -n 40 -P 8 sh -c 'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)
if [ -n "$unformatted" ]; then
  echo "not formatted (clang-format -i these):"
  echo "$unformatted"
  exit 1
fi
echo "every C++ file is formatted"
