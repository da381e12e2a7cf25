#!/usr/bin/env bash
# Builds everything and runs every test headless (under sanitizers with SANITIZE=..., see build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
source scripts/build-dir.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
