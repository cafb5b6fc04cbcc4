#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Mervolt needs, only those that are
# missing, on Debian 12 (bookworm) or 13 (trixie). Every name in the lists
# below exists in both releases (libclang-rt-dev, say, is the runtime of each
# release's own clang); a name of one release only would stop apt on the
# other, and is added apart, for its release. Run as root.
#   tools/deps.sh run    what building and running the program needs
#   tools/deps.sh test   that, plus everything the tests, benchmarks and
#                        cross-builds need (the default)
#   tools/deps.sh screenshot   what running it, plus what tools/screenshot.sh
#                        needs (a private X display with a window manager)
#   tools/deps.sh windows      what the Windows build and its tests under Wine
#                        need (tools/test.sh windows): MinGW-w64, Qt's source,
#                        Wine, NSIS, GoogleTest's source, fonts, Xvfb
set -euo pipefail
profile=${1:-test}

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libmpfr-dev
  fonts-dejavu-core fonts-crosextra-carlito fonts-liberation
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-dev clang-format
  xvfb xauth xdotool strace
  libx11-dev
  python3
  valgrind
  g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 libgtest-dev:arm64
  lintian
  man-db
  orca
  at-spi2-core
  python3-pyatspi
  dbus-daemon
  dbus-bin
  procps
  icewm
  qt6-translations-l10n
  dbus
  dbus-x11
  x11-utils
  metacity openbox xfwm4 wmctrl python3-xlib
  faketime strip-nondeterminism diffoscope-minimal locales
  mutter kwin-x11 kwin-wayland kwin-style-breeze xwayland
  imagemagick python3-gi gir1.2-glib-2.0 libglib2.0-bin gsettings-desktop-schemas
)
windows_packages=(
  g++-mingw-w64-x86-64-posix
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  dpkg-dev patch xz-utils ca-certificates
  wine wine64
  nsis
  googletest
  python3
  xvfb xauth xdotool imagemagick x11-utils
  unzip
  locales
  strip-nondeterminism
)
screenshot_packages=(
  xvfb xauth icewm imagemagick x11-utils xdotool
)

case "$profile" in
  run | test | screenshot | windows) ;;
  *) echo "usage: tools/deps.sh [run|test|screenshot|windows]" >&2; exit 2 ;;
esac
if [ "$profile" = screenshot ]; then
  packages+=("${screenshot_packages[@]}")
fi
if [ "$profile" = windows ]; then
  packages+=("${windows_packages[@]}")
fi
if [ "$profile" = test ]; then
  packages+=("${test_packages[@]}")
  # KWin 6 (Debian 13 on) takes its keys from kglobalacceld, which comes
  # with the desktop, not with KWin; Debian 12's KWin 5 needs no such package.
  (. /etc/os-release && [ "${VERSION_CODENAME:-}" != bookworm ]) && packages+=(kglobalacceld)
  # The aarch64 cross-build takes its arm64 libraries from Debian's multiarch.
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
fi

# (A package installed for two architectures reports one status line each.)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi
