#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs Mervolt's tests headless. Run from the repository as root
# on a fresh Debian 12 or 13 machine: it installs whatever is missing first.
#
#   tools/test.sh [fast|asan|fuzz|cross|windows|all|debian13|ci]     (no argument: all)
#
#   fast    the format check (clang-format), then an optimised build with
#           warnings as errors and every test (build-test/)
#   asan    the same under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   fuzz    clang build of calc: its tests and a 60 s libFuzzer run (build-fuzz/)
#   cross   calc cross-built for aarch64, its tests under qemu, and the random
#           cases compared with this machine's (needs build-test/, made by fast)
#   windows the Windows build (a static Qt built once and cached, mervolt.exe,
#           the zip and the installer) and its tests under Wine (build-windows/)
#   all     fast, asan, fuzz and cross, in that order
#   debian13  in a fresh Debian 13 root (tools/fresh-root.sh, from the committed
#           HEAD): fast, which builds the package and checks it with lintian and
#           appstream; then that package installed by packaging/check-deb.sh on
#           a second fresh Debian 13 root
#   ci      what CI runs (.ci/run): all on this machine, the package built here
#           installed on a fresh root of this machine's release, the
#           reproducibility check, and debian13 with the Windows step in its
#           first root (Qt 6.8 from Debian 13's source, Wine 10); windows on
#           Debian 12 runs by hand
#
# During development, a label picks a part of one build's tests:
#   ctest --test-dir build-test -L calc      (the number engine, seconds)
#   ctest --test-dir build-test -L window    (the real window, offscreen and on Xvfb)
#   ctest --test-dir build-test -L package   (the package and the command line)
#   ctest --test-dir build-test -LE slow     (all but the monkey, the real window
#                                             managers, Orca and lintian)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case "$mode" in
  fast | asan | fuzz | cross | windows | all | debian13 | ci) ;;
  *) echo "usage: tools/test.sh [fast|asan|fuzz|cross|windows|all|debian13|ci]" >&2; exit 2 ;;
esac
# debian13 installs everything inside its own roots.
[ "$mode" = debian13 ] || bash tools/deps.sh test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

fast() {
  echo "== format: the C++ sources as .clang-format lays them out ($(clang-format --version | grep -o 'version [0-9]*' || true))"
  find app bench calc fuzz main tests -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror
  echo "== optimised build"
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVOLT_WERROR=ON
  cmake --build build-test -j "$jobs"
  ctest --test-dir build-test --output-on-failure -j "$jobs"
}

asan() {
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERVOLT_WERROR=ON -DMERVOLT_SANITIZE=ON \
    -DMERVOLT_BUILD_BENCH=OFF
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

fuzz() {
  echo "== clang build: the calc tests, and a bounded libFuzzer run under ASan + UBSan"
  # Longer runs: build-fuzz/fuzz/fuzz_numtext -max_total_time=3600 <corpus dir> fuzz/corpus
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMERVOLT_WERROR=ON -DMERVOLT_CALC_ONLY=ON -DMERVOLT_FUZZ=ON -DMERVOLT_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -R calc_tests
  rm -rf build-fuzz/corpus-run && mkdir build-fuzz/corpus-run
  build-fuzz/fuzz/fuzz_numtext -max_total_time=60 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus-run fuzz/corpus
}

cross() {
  echo "== aarch64 cross-build of calc, its tests under qemu, and the random cases against this machine's"
  bash tools/cross-aarch64.sh build-test
}

# The package in a folder (a fast build's lintian check leaves one).
built_package() {
  local debs=("$1"/mervolt_*.deb)
  [ -f "${debs[0]}" ] || { echo "no package in $1" >&2; return 1; }
  echo "${debs[0]}"
}

# The package that fast built on this machine, installed on a fresh root of
# this machine's release.
package_here() {
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "== the package built here, installed on a fresh Debian $suite root"
  bash tools/fresh-root.sh --suite "$suite" --in "$(built_package build-test/packaging/lintian)" \
    'bash packaging/check-deb.sh /in/mervolt_*.deb'
}

# debian13 [windows]: with "windows", the Windows step too, in the first root
# after fast; its Qt for Windows is cached outside the root (the folder
# MERVOLT_QT_CACHE, /var/cache/mervolt by default, is the root's too), so
# that the next run reuses it.
debian13() {
  local with_windows=${1:-} roots started=$SECONDS command binds=()
  command='bash tools/test.sh fast && mkdir -p /out && cp build-test/packaging/lintian/mervolt_*.deb /out/'
  if [ "$with_windows" = windows ]; then
    echo "== Debian 13 in a fresh root: the optimised build, every test, the package checks, the Windows step"
    command+=' && bash tools/test.sh windows'
    binds=(--bind "${MERVOLT_QT_CACHE:-/var/cache/mervolt}")
  else
    echo "== Debian 13 in a fresh root: the optimised build, every test, the package checks"
  fi
  roots=$(mktemp -d "${TMPDIR:-/var/tmp}/mervolt-roots.XXXXXX")
  # One debootstrap serves both roots.
  MERVOLT_ROOT_CACHE=$roots bash tools/fresh-root.sh --suite trixie --out "$roots/out" "${binds[@]}" "$command" ||
    { rm -rf "$roots"; return 1; }
  echo "== the package built on Debian 13, installed on a fresh Debian 13 root"
  MERVOLT_ROOT_CACHE=$roots bash tools/fresh-root.sh --suite trixie --in "$(built_package "$roots/out")" \
    'bash packaging/check-deb.sh /in/mervolt_*.deb' ||
    { rm -rf "$roots"; return 1; }
  rm -rf "$roots"
  echo "== Debian 13 step: $((SECONDS - started)) s"
}

# The package built again in another folder, a day later, under another
# umask, locale and time zone, compared byte for byte with the one packed
# from fast's build (packaging/check-reproducible.sh).
reproducible() {
  echo "== reproducible: the Debian package built twice, the same bytes"
  local started=$SECONDS
  bash packaging/check-reproducible.sh build-test build-repro
  echo "== reproducibility check: $((SECONDS - started)) s"
}

windows() {
  echo "== Windows: static Qt, mervolt.exe, the zip and the installer; the tests under Wine"
  local started=$SECONDS
  bash tools/deps.sh windows
  bash tools/test-windows.sh
  echo "== Windows step: $((SECONDS - started)) s"
}

ci() {
  local started=$SECONDS
  fast
  asan
  fuzz
  cross
  package_here
  reproducible
  debian13 windows
  echo "== CI: $((SECONDS - started)) s"
}

if [ "$mode" = all ]; then
  fast
  asan
  fuzz
  cross
else
  "$mode"
fi
