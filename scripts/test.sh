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
  # The window's frame costs on this machine's driver (the menu, the intro match), printed once.
  if [[ "$preset" == default && -n "${DISPLAY:-}" ]]; then
    echo "== default: frame work in a 540x960 window"
    for bench in desktop_ui desktop_scene; do
      "build/default/bench/bench_$bench" --benchmark_filter="(Menu|Match)InWindow" 2>/dev/null | grep InWindow
    done
  fi
  # A throwaway checkout (CI) has no use for a tested build tree, and the next preset needs the disk.
  if [[ "${GAME_PRUNE_BUILDS:-0}" == 1 ]]; then rm -rf "build/$preset"; fi
done
echo "All tests passed."
