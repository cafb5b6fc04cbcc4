#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the Windows build's window that the README shows,
# each as the window starts under Wine at 100 %, frame and caption drawn by
# Wine as Windows draws them:
#
#   docs/screenshot-windows.png      Wine's default Windows version
#   docs/screenshot-windows-11.png   Wine set to Windows 11 (winecfg -v win11):
#                                    Qt 6.7 and later pick the Windows 11 style
#   docs/screenshot-windows-10.png   Wine set to Windows 10: the Vista style
#   docs/screenshot-windows@150.png  Wine's default version at 150 % (PERCENT
#                                    150: Wine's LogPixels 144, on a screen as
#                                    much larger); only this one at a PERCENT
#                                    other than 100
#
#   tools/screenshot-windows.sh [BUILD_DIR [PERCENT]]   (default: build-windows/,
#                                    made by tools/test.sh windows; 100)
#
# mervolt.exe runs in Wine's virtual desktop (Wine then draws every frame
# itself) on a private Xvfb display; the desktop is painted one flat colour
# so that the window's frame can be cut out of the screen exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
percent=${2:-100}
exe=$(realpath "$build/app/mervolt.exe")
# The screen grows with the scale, so that the window opens at its place;
# Wine's taskbar at its foot is left out.
width=$((1024 * percent / 100)) height=$((768 * percent / 100)) taskbar=$((48 * percent / 100))

source tests/system/session.sh
work=$(mktemp -d)
trap 'WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; cleanup; rm -rf "$work"' EXIT

start_display "${width}x${height}" resetting
wine_prefix "$work/wine" "${width}x${height}"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * percent / 100)) /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Colors' /v Background /d '255 0 255' /f >/dev/null 2>&1
wineserver -w

# shoot PICTURE: the window as it starts, cut out of the screen.
shoot() {
  wine "$exe" >"$work/app.log" 2>&1 &
  local program=$!
  # Let the window be shown and painted; the caption changes after two seconds.
  sleep 6
  import -window root "$work/screen.png"
  # The window's frame: what is not the desktop's colour, less the taskbar.
  convert "$work/screen.png" -crop "${width}x$((height - taskbar))+0+0" +repage -fuzz 1% -trim +repage "$1"
  convert "$work/screen.png" -crop "${width}x$((height - taskbar))+0+0" +repage -fuzz 1% -trim \
    -format "$1: %wx%h at %X%Y\n" info:
  wine taskkill /im mervolt.exe >/dev/null 2>&1 || true
  wait "$program" || true
  wineserver -w
}

if ((percent != 100)); then
  shoot "docs/screenshot-windows@$percent.png"
  exit 0
fi
shoot docs/screenshot-windows.png
for version in 11 10; do
  winecfg -v "win$version" >/dev/null 2>&1
  wineserver -w
  shoot "docs/screenshot-windows-$version.png"
done
