#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian package is reproducible: it is packed from an
# optimised build that exists already (tools/test.sh fast's), then built again
# as it is released (packaging/build-deb.sh) from a copy of the tree in
# another, deeper folder, a day later (faketime), under umask 002, another
# locale and another time zone, as Debian's reprotest varies them; both must
# be the same bytes. On a difference diffoscope shows where.
#
#   packaging/check-reproducible.sh BUILD_DIR WORK_DIR
#
# Both take their times from SOURCE_DATE_EPOCH, the last commit's date. Needs
# faketime and strip-nondeterminism; diffoscope (diffoscope-minimal) to
# explain a difference; localedef for the other locale.
set -euo pipefail
build=$(realpath "$1") work=$2
rm -rf "$work" && mkdir -p "$work"
work=$(realpath "$work")
cd "$(dirname "$0")/.."
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: no configured build in $build"; exit 1; }
command -v faketime >/dev/null || { echo "FAIL: faketime is missing (tools/deps.sh test installs it)"; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

echo "-- packed from $build"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/first" >"$work/first.log" 2>&1) ||
  { cat "$work/first.log"; echo "FAIL: cpack"; exit 1; }
first=("$work"/first/mervolt_*.deb)

# The tree as it stands (committed or not, without what git ignores), in a
# folder of another name and depth.
tree=$work/elsewhere/a/longer/path/mervolt-again
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tree"
locale=fr_CH.UTF-8
if ! locale -a | grep -qix 'fr_CH.utf8'; then
  localedef -i fr_CH -c -f UTF-8 "$locale" 2>/dev/null || locale=C.UTF-8
fi
echo "-- built again in $tree: a day later, umask 002, LC_ALL=$locale, TZ=Pacific/Kiritimati (UTC+14)"
(
  cd "$tree"
  umask 002
  export TZ=Pacific/Kiritimati LC_ALL=$locale LANG=$locale
  faketime -f +1d bash packaging/build-deb.sh "$tree/build-other" "$work/second"
) >"$work/second.log" 2>&1 || { cat "$work/second.log"; echo "FAIL: the second build"; exit 1; }
second=("$work"/second/mervolt_*.deb)

sha256sum "${first[0]}" "${second[0]}"
if cmp -s "${first[0]}" "${second[0]}"; then
  echo "reproducible: $(basename "${first[0]}") is the same bytes both times"
  exit 0
fi
if command -v diffoscope >/dev/null; then
  diffoscope --text - "${first[0]}" "${second[0]}" || true
fi
echo "FAIL: the two builds of the package differ"
exit 1
