#!/usr/bin/env bash
# Photographs the voice-over window (idle, counting down, recording) and the camera window
# (idle, recording) under a virtual display, recording from generated devices, both windows
# with no device, and the voice-over window saying why a microphone cannot be opened:
#
#   scripts/recording-look.sh PNG_FOLDER
#
# Build first (scripts/build.sh). Prints the PNG files written.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
SCREENSHOT_DELAY=${SCREENSHOT_DELAY:-60} exec scripts/screenshots.sh "$1" recording_look
