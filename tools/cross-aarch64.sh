#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the number engine and its tests for 64-bit ARM (where the
# portable MPFR arithmetic is the only one) and runs them under qemu-user.
#
#   tools/cross-aarch64.sh [NATIVE_BUILD]
#
# With NATIVE_BUILD, a build folder of this machine that holds
# tests/backends/compare_backends and backend_cases, the ARM build's
# results for the random cases are also compared line by line with the
# native ones. Needs the packages of tools/deps.sh (the arm64 ones come
# through Debian's multiarch).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-aarch64
native=${1:-}
jobs=$(nproc)
qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVOLT_WERROR=ON -DMERVOLT_CALC_ONLY=ON -DMERVOLT_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [[ -n "$native" ]]; then
  echo "== the random cases, native against aarch64 under qemu"
  if [[ -x "$native/tests/backends/compare_backends" ]]; then
    "$native/tests/backends/compare_backends" \
      -- "$native/tests/backends/backend_cases" \
      -- "${qemu[@]}" "$build/tests/backends/backend_cases"
  else
    # Only built where the machine has both implementations (x86).
    echo "skipped: $native has no tests/backends/compare_backends"
  fi
fi
