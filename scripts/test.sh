#!/usr/bin/env bash
# Checks that every source file is formatted, then builds everything and runs every test headless
# (under sanitizers with SANITIZE=..., see build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format-check.sh --all
scripts/build.sh
source scripts/build-dir.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
