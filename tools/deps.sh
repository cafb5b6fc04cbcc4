#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Mervolt need,
# only those that are missing. Run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev
  fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev
  xvfb xauth xdotool strace libxcb1-dev
  g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 libgtest-dev:arm64
)

# The aarch64 cross-build takes its arm64 libraries from Debian's multiarch.
dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64

# (A package installed for two architectures reports one status line each.)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
