#!/usr/bin/env bash
# Builds the timeline gallery and draws its scenes under a virtual display into PNG files:
#   scripts/timeline-screenshots.sh [output folder]   (default: build/screenshots/timeline)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/screenshots/timeline}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j6 --target timeline_gallery
xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/tests/timeline/timeline_gallery" "$out"
