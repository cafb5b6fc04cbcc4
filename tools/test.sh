#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every test twice (optimised with warnings as errors, then with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs them headless.
# Run from the repository as root on a fresh Debian 12 machine: it installs
# whatever is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== optimised build"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVOLT_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERVOLT_WERROR=ON -DMERVOLT_SANITIZE=ON \
  -DMERVOLT_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== clang build: the calc tests, and a bounded libFuzzer run under ASan + UBSan"
# Longer runs: build-fuzz/fuzz/fuzz_numtext -max_total_time=3600 <corpus dir> fuzz/corpus
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMERVOLT_WERROR=ON -DMERVOLT_CALC_ONLY=ON -DMERVOLT_FUZZ=ON -DMERVOLT_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -R calc_tests
rm -rf build-fuzz/corpus-run && mkdir build-fuzz/corpus-run
build-fuzz/fuzz/fuzz_numtext -max_total_time=60 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
  build-fuzz/corpus-run fuzz/corpus

echo "== aarch64 cross-build of calc, its tests under qemu, and the random cases against this machine's"
bash tools/cross-aarch64.sh build-test
