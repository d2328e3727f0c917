#!/usr/bin/env bash
# Builds the game (release) and starts it: tools/play.sh [rootward play options]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target rootward
exec build/release/rootward play "$@"
