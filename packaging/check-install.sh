#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a scratch folder, as the package does (prefix /usr),
# and checks what a desktop needs from it: every file under the application
# id, each icon at the size its folder names, and a menu entry whose command
# is the installed program; and what Debian needs: the copyright file, and
# the changelog and manual page compressed at the highest level without a
# name or time, so that every build gives the same bytes.
#
#   check-install.sh BUILD_DIR STAGE_DIR APP_ID ICON_SIZE…
set -euo pipefail
build=$1 stage=$2 id=$3
shift 3
sizes=("$@")

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "missing ${desktop#"$stage"}"
[ -f "$metainfo" ] || fail "missing ${metainfo#"$stage"}"

# Width and height from a PNG's header (bytes 16..23, big-endian).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }
for n in "${sizes[@]}"; do
  png="$root/share/icons/hicolor/${n}x${n}/apps/$id.png"
  if [ ! -f "$png" ]; then fail "missing ${png#"$stage"}"; continue; fi
  got=$(png_size "$png")
  [ "$got" = "${n}x${n}" ] || fail "${png#"$stage"} is $got"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "missing scalable icon"

if [ -f "$desktop" ]; then
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$id" ] || fail "Icon=$icon, expected $id"
  case "$exec_cmd" in
    /*) program="$stage$exec_cmd" ;;
    *) program="$root/bin/$exec_cmd" ;;   # found through PATH at /usr/bin
  esac
  [ -x "$program" ] || fail "Exec=$exec_cmd does not resolve to an installed program"
  if [ -f "$metainfo" ]; then
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $id.desktop"
    grep -q "<binary>$exec_cmd</binary>" "$metainfo" || fail "metainfo does not provide $exec_cmd"
  fi
fi

[ -f "$root/share/doc/mervolt/copyright" ] || fail "missing /usr/share/doc/mervolt/copyright"
# A gzip header: flags (byte 3, 8 = a file name follows), time (bytes 4-7),
# extra flags (byte 8, 2 = best compression).
for gz in share/doc/mervolt/changelog.gz share/man/man1/mervolt.1.gz; do
  if [ ! -f "$root/$gz" ]; then fail "missing /usr/$gz"; continue; fi
  gzip -t "$root/$gz" || fail "/usr/$gz is no gzip file"
  read -r flags t1 t2 t3 t4 xfl < <(od -An -tu1 -j3 -N6 "$root/$gz")
  [ "$flags$t1$t2$t3$t4" = 00000 ] || fail "/usr/$gz carries a name or a time"
  [ "$xfl" = 2 ] || fail "/usr/$gz is not compressed at the highest level"
done

if ((failures)); then exit 1; fi
echo "install layout ok: $(cd "$stage" && find . -type f | wc -l) files"
