#!/usr/bin/env bash
# Builds the editor and starts it. Without a display it runs inside a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
source scripts/build-dir.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$build_dir/app/dravonix-video-editor" "$@"
fi
exec "$build_dir/app/dravonix-video-editor" "$@"
