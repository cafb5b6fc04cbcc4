#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes everything a user downloads, from the committed HEAD of a clean
# checkout, into dist/:
#
#   mervolt_<version>~deb12_amd64.deb   built in a fresh Debian 12 root
#   mervolt_<version>~deb13_amd64.deb   built in a fresh Debian 13 root
#   mervolt-<version>-windows-x64.zip   cross-built on this machine
#   mervolt-<version>-windows-x64.exe   (the installer)
#   SHA256SUMS
#
# and checks each as CI does: lintian, appstream and the menu entry's file on
# the release each package is built for, the package installed on a second
# fresh root of that release and started from its menu entry
# (packaging/check-deb.sh), the zip and the installer under Wine
# (tools/check-windows-packages.sh). Every build is reproducible: its times
# are the last commit's (SOURCE_DATE_EPOCH), so the same commit gives the
# same bytes.
#
#   tools/release.sh                 make dist/
#   tools/release.sh --check         build everything again and compare it with
#                                    dist/SHA256SUMS (diffoscope shows a difference)
#   tools/release.sh --skip-windows  the Debian packages only (a trial, not a release)
#
# Run as root (the fresh roots). MERVOLT_QT_PREFIX names a Qt for Windows
# built before (tools/build-qt-windows.sh); without it that script builds one.
# MERVOLT_ROOT_CACHE=DIR keeps the bare roots for the next run
# (tools/fresh-root.sh); they hold only what debootstrap installs.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0 windows=1
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    --skip-windows) windows=0 ;;
    *) sed -n '20,23p' "$0" >&2; exit 2 ;;
  esac
done
fail() { echo "release.sh: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "run as root (the Debian packages are built in fresh roots)"
started=$SECONDS
step() { echo "== release: $* ($((SECONDS - started)) s)"; }

# --- What is released -----------------------------------------------------------
[ -z "$(git status --porcelain)" ] || { git status --short >&2; fail "the tree has changes: commit them first"; }
version=$(sed -n 's/^project(mervolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
changelog=$(sed -n '1s/^mervolt (\([^)]*\)).*/\1/p' packaging/changelog)
changelog_date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)" +%F)
metainfo=$(grep -m1 -o '<release [^>]*>' packaging/org.mervolt.Mervolt.metainfo.xml)
metainfo_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$metainfo")
metainfo_date=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$metainfo")
[ "$changelog" = "$version" ] || fail "packaging/changelog's newest entry is $changelog, CMakeLists.txt says $version"
[ "$metainfo_version" = "$version" ] ||
  fail "the metainfo's newest release is $metainfo_version, CMakeLists.txt says $version"
[ "$metainfo_date" = "$changelog_date" ] ||
  fail "the metainfo's release $version is dated $metainfo_date, packaging/changelog $changelog_date"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
step "mervolt $version from $commit, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC"

if ((check)); then
  [ -f dist/SHA256SUMS ] || fail "no dist/SHA256SUMS to compare with: run tools/release.sh first"
  out=$(mktemp -d "${TMPDIR:-/var/tmp}/mervolt-release-check.XXXXXX")
else
  out=$PWD/dist
  rm -rf "$out"
  mkdir -p "$out"
fi
work=$(mktemp -d "${TMPDIR:-/var/tmp}/mervolt-release.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- The Debian packages ------------------------------------------------------------
# Each is built in a fresh root of its release, with only what building it
# needs, and checked there; then installed on a second fresh root of that
# release (one debootstrap serves both).
roots=${MERVOLT_ROOT_CACHE:-$work/roots}
build_packages="dpkg-dev file strip-nondeterminism lintian appstream desktop-file-utils"
# Under faketime (as reprotest shifts the time), the build in the root runs
# at the same faked time. Run so, NO_FAKE_STAT=1 keeps the files' own times
# as they are (libfaketime would shift them too, which a build made a day
# later does not see): NO_FAKE_STAT=1 faketime -f +1d tools/release.sh
faked=""
if [ -n "${FAKETIME:-}" ]; then
  build_packages+=" faketime"
  faked="NO_FAKE_STAT=1 faketime -f '$FAKETIME'"
fi
debian_package() {
  local suite=$1 suffix=$2 debs
  step "Debian package for $suite ($suffix)"
  MERVOLT_ROOT_CACHE=$roots bash tools/fresh-root.sh --suite "$suite" --out "$work/$suite" "
    set -e
    bash tools/deps.sh run >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $build_packages >/dev/null
    SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH $faked bash packaging/build-deb.sh build-release /out '$suffix' \
      >/tmp/build.log 2>&1 || { cat /tmp/build.log; exit 1; }
    if [ $check = 0 ]; then
      appstreamcli validate --no-net --pedantic packaging/org.mervolt.Mervolt.metainfo.xml
      desktop-file-validate packaging/org.mervolt.Mervolt.desktop
      SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH bash packaging/check-lintian.sh build-release /tmp/lintian
      cmp /tmp/lintian/mervolt_*.deb /out/mervolt_*.deb
    fi"
  debs=("$work/$suite"/mervolt_*"$suffix"_*.deb)
  [ -f "${debs[0]}" ] || fail "no package from $suite"
  if ((!check)); then
    step "the $suite package installed on a fresh $suite root and started from its menu entry"
    MERVOLT_ROOT_CACHE=$roots bash tools/fresh-root.sh --suite "$suite" --in "${debs[0]}" \
      'bash packaging/check-deb.sh /in/mervolt_*.deb'
  fi
  cp "${debs[0]}" "$out/"
}
debian_package bookworm '~deb12'
debian_package trixie '~deb13'

# --- The Windows packages -------------------------------------------------------------
# Cross-built from a clone of the commit, with the static Qt of
# tools/build-qt-windows.sh; checked under Wine on a private display.
windows_packages() {
  local qt src=$work/windows-src build=$work/windows-build
  step "Windows zip and installer"
  bash tools/deps.sh windows >/dev/null
  qt=$(bash tools/build-qt-windows.sh | tail -n 1)
  git clone -q . "$src"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DMERVOLT_BUILD_TESTS=OFF -DMERVOLT_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target mervolt
  (cd "$build" && cpack >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack failed on the Windows build"; }
  if ((!check)); then
    step "the Windows packages under Wine"
    (
      source tests/system/session.sh
      trap 'WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; cleanup' EXIT
      start_display 1280x1024 resetting
      # One Wine desktop, as tools/test-windows.sh sets it up.
      wine_prefix "$work/wine" 1024x768
      bash tools/check-windows-packages.sh "$build" "$version"
    )
  fi
  cp "$build/mervolt-$version-windows-x64.zip" "$build/mervolt-$version-windows-x64.exe" "$out/"
}
if ((windows)); then
  windows_packages
fi

# --- Checksums ---------------------------------------------------------------------------
# In the C locale's order, so that the list is the same bytes under every
# locale.
(cd "$out" && LC_ALL=C && rm -f SHA256SUMS && sha256sum -- * >"$work/SHA256SUMS" && mv "$work/SHA256SUMS" SHA256SUMS)
if ((check)); then
  step "compared with dist/SHA256SUMS"
  missing=()
  ((windows)) || missing=(--ignore-missing)
  if (cd "$out" && sha256sum --check --strict "${missing[@]}" "$OLDPWD/dist/SHA256SUMS"); then
    rm -rf "$out"
    echo "release.sh --check: the rebuild gives the bytes that dist/SHA256SUMS names"
  else
    for f in "$out"/*; do
      name=$(basename "$f")
      [ "$name" = SHA256SUMS ] || [ ! -f "dist/$name" ] || cmp -s "$f" "dist/$name" ||
        diffoscope --text - "dist/$name" "$f" || true
    done
    fail "the rebuild differs from dist/ (the rebuilt artefacts are in $out)"
  fi
else
  step "made"
  (cd "$out" && for f in *; do printf '%12s  %s\n' "$(stat -c %s "$f")" "$f"; done)
  cat "$out/SHA256SUMS"
fi
echo "== release: $((SECONDS - started)) s"
