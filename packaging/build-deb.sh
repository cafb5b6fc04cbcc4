#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as it is released: an optimised build of only
# what the package holds (no tests, no benchmarks) in BUILD_DIR, packed by
# cpack into OUT_DIR. Run from the source tree, with what tools/deps.sh run
# installs plus dpkg-dev, file and strip-nondeterminism.
#
#   packaging/build-deb.sh BUILD_DIR OUT_DIR [VERSION_SUFFIX]
#
# VERSION_SUFFIX names the Debian release the package is built on (~deb12).
# The package's times come from SOURCE_DATE_EPOCH, or else from the date of
# the last commit (packaging/reproducible.cmake).
set -euo pipefail
build=$1 out=$2 suffix=${3:-}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMERVOLT_BUILD_TESTS=OFF -DMERVOLT_BUILD_BENCH=OFF -DMERVOLT_DEB_VERSION_SUFFIX="$suffix" >/dev/null
cmake --build "$build" -j "$(nproc)" --target mervolt mervolt_docs
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"
ls "$out"/mervolt_*.deb
