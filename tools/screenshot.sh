#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the main window that the README shows:
#
#   docs/screenshot.png      the window as it starts, frame included
#   docs/screenshot@2x.png   the same at 200 % (QT_SCALE_FACTOR=2)
#
#   tools/screenshot.sh [BUILD_DIR]      (default: build/, made if missing)
#
# Each picture: a private Xvfb display with the IceWM window manager for the
# frame and title bar (it honours the window's request for no caption
# buttons, as the big desktops' window managers do), mervolt started on it
# (xcb), its frame cut out of the screen once the window is mapped, then
# mervolt ended. The window's outer top-left corner and size are printed.
# Installs what is missing first (as root), through tools/deps.sh screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash tools/deps.sh screenshot

if [ ! -x "$build/app/mervolt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOLT_BUILD_TESTS=OFF -DMERVOLT_BUILD_BENCH=OFF
fi
cmake --build "$build" --target mervolt -j 2
app=$(realpath "$build/app/mervolt")

source tests/system/session.sh
source tests/system/desktop.sh
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

# shoot SCALE OUTPUT: one picture of the window at that scale factor.
shoot() {
  local scale=$1 output=$2
  desktop 2048x1536 icewm

  HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$app" >"$work/app.log" 2>&1 &
  local program=$!
  pids+=("$program")
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
  # Let the window manager frame it and the program paint it; the caption
  # jumps after two seconds.
  sleep 1

  # The client's place on the screen, and the frame around it.
  local info extents left right top bottom x y width height
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left right top bottom <<<"$extents"
  local outer_x=$((x - left)) outer_y=$((y - top))
  local outer_w=$((width + left + right)) outer_h=$((height + top + bottom))
  import -window root -crop "${outer_w}x${outer_h}+${outer_x}+${outer_y}" +repage "$output"
  echo "$output: scale $scale, outer top-left $outer_x,$outer_y, outer ${outer_w}x${outer_h}, client ${width}x${height}"

  cleanup
}

mkdir -p docs
shoot 1 docs/screenshot.png
shoot 2 docs/screenshot@2x.png
