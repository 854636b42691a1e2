#!/usr/bin/env bash
# Builds everything and runs every test: once optimised, once under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
for preset in default asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
  # A throwaway checkout (CI) has no use for a tested build tree, and the next preset needs the disk.
  if [[ "${GAME_PRUNE_BUILDS:-0}" == 1 ]]; then rm -rf "build/$preset"; fi
done
echo "All tests passed."
