#!/usr/bin/env bash
# Installs what the project needs, builds the game in release mode and runs it: in a window when a
# display is available, headless otherwise. Extra arguments go to the game (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/app/desktop/tilepop "$@"
