#!/usr/bin/env bash
# Builds the game and runs it; extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target freekick standin-server
exec ./build/default/app/freekick "$@"
