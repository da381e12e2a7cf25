#!/usr/bin/env bash
# Photographs the clip editors' windows under a virtual X display (Xvfb): writes the PNG files
# of tests/editors/look (the media inspector's pages, ...) into PNG_FOLDER and lists them.
#
#   scripts/editor-screenshots.sh PNG_FOLDER
#
# Build first (scripts/build.sh). Later editors add their pictures to the same program.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { sed -n '2,7s/^# \{0,1\}//p' "$0" >&2; exit 2; }
mkdir -p "$1"
SCREENSHOT_DELAY=${SCREENSHOT_DELAY:-60} exec scripts/screenshots.sh "$1" clip_editors_look
