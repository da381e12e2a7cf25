#!/usr/bin/env bash
# Photographs windows under a virtual X display (Xvfb), so that a window can be looked at on a
# machine without a screen.
#
#   scripts/screenshots.sh PNG_FOLDER gallery [PAGE...]
#       The control gallery (tests/toolkit/gallery): writes PNG_FOLDER/<page>.png for each named
#       page, or for every page when none is named. `gallery --list` names the pages.
#   scripts/screenshots.sh PNG_FOLDER PAGE...
#       The same for the named gallery pages (any first name that is a gallery page).
#   scripts/screenshots.sh PNG_FOLDER PROGRAM [ARG...]
#       Starts PROGRAM (a path, or the name of a program built in the build folder) with its
#       arguments, waits SCREENSHOT_DELAY seconds (default 3), writes the whole screen to
#       PNG_FOLDER/<program name>.png and ends the program. The program also finds the folder
#       in SCREENSHOT_DIR, should it want to write pictures of its own windows there; one
#       that does so and ends by itself (status 0) is not photographed, and the PNG files it
#       wrote are listed. library_look (the media page) and shell_look (the main window with
#       a three-clip project, and blocked) are such programs; give them SCREENSHOT_DELAY=90,
#       as they make their media first. It runs with a fresh home folder of its own
#       (SCREENSHOT_HOME names one to use instead), so it never changes the user's settings.
#
# Environment: BUILD_DIR (default build), SCREENSHOT_SCREEN (default 1600x1000x24),
# SCREENSHOT_DELAY, SCREENSHOT_NAME (the base name of a program's PNG), SCREENSHOT_HOME,
# SCREENSHOT_WM=openbox (a window manager started on the display first, so that windows get
# their frames and title bars and are placed as on a desktop; without it they have none).
# Build first (scripts/build.sh). Prints the PNG files written.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${BUILD_DIR:-build}")
screen=${SCREENSHOT_SCREEN:-1600x1000x24}
gallery="$build_dir/tests/toolkit/gallery/toolkit_gallery"
grabber="$build_dir/tests/support/screen_grab"

usage() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
  exit 2
}

# Inside the virtual display: runs PROGRAM, photographs the screen, ends the program.
if [ "${1:-}" = "--on-display" ]; then
  shift
  out=$1 name=$2
  shift 2
  fresh_home=$(mktemp -d)
  started=$(mktemp)  # older than every picture the program writes
  trap 'rm -rf "$fresh_home" "$started"' EXIT
  home=${SCREENSHOT_HOME:-$fresh_home}
  if [ -n "${SCREENSHOT_WM:-}" ]; then
    HOME="$home" "$SCREENSHOT_WM" >/dev/null 2>&1 &
    wm=$!
    trap 'kill "$wm" 2>/dev/null || true; rm -rf "$fresh_home" "$started"' EXIT
    sleep 1  # the window manager takes the display before the first window maps
  fi
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" SCREENSHOT_DIR="$out" "$@" &
  pid=$!
  # A program that writes its own pictures may end by itself before the delay.
  deadline=$((SECONDS + ${SCREENSHOT_DELAY:-3}))
  while [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    [ $status -eq 0 ] || { echo "screenshots.sh: $1 failed (exit status $status)" >&2; exit 1; }
    find "$out" -maxdepth 1 -name '*.png' -newer "$started" | sort
    exit 0
  fi
  "$grabber" "$out/$name.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$out/$name.png"
  exit 0
fi

[ $# -ge 2 ] || usage
out=$(realpath -m "$1")
shift
mkdir -p "$out"
on_display=(xvfb-run -a -s "-screen 0 $screen")

if [ "$1" = "gallery" ]; then
  shift
  [ "${1:-}" = "--list" ] && exec env QT_QPA_PLATFORM=offscreen "$gallery" --list
  exec "${on_display[@]}" "$gallery" --out "$out" "$@"
fi
if [ -x "$gallery" ] && QT_QPA_PLATFORM=offscreen "$gallery" --list | grep -qxF -- "$1"; then
  exec "${on_display[@]}" "$gallery" --out "$out" "$@"
fi

program=$1
shift
if [[ "$program" != */* ]]; then
  found=$(find "$build_dir" -type f -perm -u+x -name "$program" -not -path '*/CMakeFiles/*' | head -n 1)
  [ -n "$found" ] || { echo "screenshots.sh: no program or gallery page named $program" >&2; exit 1; }
  program=$found
fi
[ -x "$grabber" ] || { echo "screenshots.sh: build first ($grabber is missing)" >&2; exit 1; }
exec "${on_display[@]}" "$0" --on-display "$out" "${SCREENSHOT_NAME:-$(basename "$program")}" "$program" "$@"
