#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the editor needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
  # MLT 7 and its command-line renderer
  libmlt-dev libmlt++-dev melt libmlt-data
  # the player's sound output
  libsdl2-dev
  # FFmpeg libraries and tool
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev ffmpeg
  # the sound server's client (its headers; the library is loaded when a source is first recorded)
  libpulse-dev
  # face-off: OpenCV's image processing and face detection with its frontal-face cascade;
  # the documentation brings the photograph the face-off test detects a face on
  libopencv-imgproc-dev libopencv-objdetect-dev opencv-data opencv-doc
  # property lists
  libplist-dev libplist++-dev
  # resource packs (zip archives)
  libarchive-dev
  # tests and benchmarks (locales: the sources a test builds a decimal-comma locale from)
  libgtest-dev libgmock-dev libbenchmark-dev locales
  # the private session bus the desktop-service tests start
  dbus-daemon
  # the private sound server the recording tests start, with a microphone whose sound they write
  pulseaudio pulseaudio-utils
  # fonts used by titles and pinned by the tests
  fonts-dejavu-core fonts-liberation2 fontconfig
  # disc authoring; DVD folders and images read with libdvdread
  dvdauthor genisoimage xorriso libdvdread-dev
  # web pages of the sharing services' sign-in (WebEngine, WebChannel) and the desktop keyring
  # the tokens are kept in
  qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin qtkeychain-qt6-dev
  # a display for the program on machines without one, and a window manager on it for
  # screenshots of framed windows (scripts/screenshots.sh, SCREENSHOT_WM=openbox) and for the
  # tests of how windows are placed and moved; the X client library and its test extension, with
  # which those tests drag windows by their title bars as a user does
  xvfb xauth openbox libxcb1-dev libxcb-xtest0-dev
  # the desktop's own file dialogs: through the XDG portal where one runs, else GTK's
  qt6-xdgdesktopportal-platformtheme qt6-gtk-platformtheme
  # the desktop's tools the install test checks the desktop entry, project type, software-centre
  # description and manual page with
  desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl appstream libxml2-utils
  man-db groff-base
  # the format check and the static checks (scripts/format-check.sh, scripts/tidy.sh)
  clang-format-14 clang-tidy-14
  # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and its sanitizers' runtimes
  clang-14 libclang-rt-14-dev
)

# gcc's sanitizer runtimes, for a sanitizer build (SANITIZE=address or thread)
if [ -n "${SANITIZE:-}" ]; then
  packages+=(libasan8 libubsan1 libtsan2)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
