#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package on this (fresh Debian 12 or 13) system and checks it
# as a user would meet it: apt-get installs it with its dependencies (without
# recommended packages, so Depends alone must suffice), the menu entry, the
# manual page, the copyright file and the changelog are there, the menu
# entry's command resolves, the program and its platform plugin find every
# library, mervolt --version answers without a display, and starting the menu
# entry's command shows the window.
#
#   packaging/check-deb.sh path/to/mervolt_<version>_<arch>.deb
#
# Run as root on a scratch system of the release the package was built on,
# e.g. tools/fresh-root.sh (tools/test.sh ci does so); it
# installs xvfb and xdotool for the last step, after the other checks.
set -euo pipefail
deb=$(realpath "$1")
id=org.mervolt.Mervolt
export DEBIAN_FRONTEND=noninteractive

apt-get update -q >/dev/null
apt-get install -y -q --no-install-recommends "$deb" >/dev/null
version=$(dpkg-query -W -f='${Version}' mervolt)
echo "installed: mervolt $version"

desktop=/usr/share/applications/$id.desktop
[ -f "$desktop" ] || { echo "FAIL: no menu entry $desktop"; exit 1; }
[ -f /usr/share/metainfo/$id.metainfo.xml ] || { echo "FAIL: no metainfo"; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
  [ -f /usr/share/icons/hicolor/${size}x${size}/apps/$id.png ] || { echo "FAIL: no ${size}px icon"; exit 1; }
done
for doc in /usr/share/man/man1/mervolt.1.gz /usr/share/doc/mervolt/copyright /usr/share/doc/mervolt/changelog.gz; do
  [ -f "$doc" ] || { echo "FAIL: no $doc"; exit 1; }
done
command_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[a-zA-Z]//g')
program=$(command -v "${command_line%% *}") || { echo "FAIL: Exec=$command_line does not resolve"; exit 1; }
echo "menu entry: $desktop, Exec=$command_line -> $program"

missing=$(ldd "$program" /usr/lib/*/qt6/plugins/platforms/libqxcb.so 2>&1 | grep 'not found' || true)
[ -z "$missing" ] || { echo "FAIL: missing libraries:"; echo "$missing"; exit 1; }

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
  { echo "FAIL: $program --version failed"; exit 1; }
# A build for one release carries it after the program's version (~deb12).
[ "$answer" = "mervolt ${version%%[~+]*}" ] || { echo "FAIL: --version says '$answer', the package $version"; exit 1; }
echo "without a display: $answer"

apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>/tmp/display 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.05; done
export DISPLAY=":$(cat /tmp/display)"
env -u QT_QPA_PLATFORM $command_line >/tmp/app.log 2>&1 &
app=$!
if window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n1) && [ -n "$window" ]; then
  echo "menu entry started the program: window \"$(xdotool getwindowname "$window")\""
  kill "$app"
  wait "$app" 2>/dev/null || true
else
  echo "FAIL: no window from $command_line"; cat /tmp/app.log; exit 1
fi
echo "package check passed"
