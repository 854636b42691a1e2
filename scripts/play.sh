#!/usr/bin/env bash
# Builds the game and runs it, in a window when a display is there; extra arguments go to the game (see
# --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target freekick standin-server
# In a window when a display is there, unless the arguments choose (--headless, --window), a scripted
# player plays (headless only) or only the help is asked for.
mode=()
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${FREEKICK_WINDOW:-}" && "${FREEKICK_AUTOPLAY:-}" != 1 ]]; then
  mode=(--window)
  for arg in "$@"; do
    case "$arg" in --headless | --window | --autoplay | --help | -h) mode=() ;; esac
  done
fi
exec ./build/default/app/freekick "${mode[@]}" "$@"
