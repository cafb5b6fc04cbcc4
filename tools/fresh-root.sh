#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a fresh, minimal Debian root, as on a newcomer's machine
# or a CI job's second image: debootstrap makes the root from the package
# source this machine's apt uses, a clean clone of this checkout's committed
# HEAD goes to /src, COMMAND runs there as root with bash, and the root is
# taken down again whatever happens. Run as root.
#
#   tools/fresh-root.sh [--suite SUITE] [--in FILE]... [--out DIR] [--bind DIR]... [--keep] COMMAND
#
#   --suite SUITE   the release to make (default trixie, Debian 13)
#   --in FILE       copied into /in/ of the root before COMMAND runs
#   --out DIR       what COMMAND leaves in /out of the root is copied to DIR
#   --bind DIR      this machine's folder DIR (made if missing) is the root's
#                   DIR too, read and written in place: a cache that outlives
#                   the root, such as the Qt for Windows (/var/cache/mervolt)
#   --keep          keep the root afterwards (its mounts are taken down)
#
# MERVOLT_ROOT_CACHE=DIR keeps the bare root as DIR/SUITE.tar and starts the
# next root from it instead of running debootstrap again. Only what COMMAND
# installs is in the root, so a missing install step shows.
#
# The root's proc, sys, dev and dev/pts are bind mounts of this machine's.
# On the way out every process running in the root is ended and everything
# mounted below it is unmounted, deepest first; should anything stay mounted,
# the root is left in place and nothing is deleted through the mount.
set -euo pipefail

suite=trixie keep=0 out="" ins=() binds=()
while (($#)); do
  case "$1" in
    --suite) suite=$2; shift 2 ;;
    --in) ins+=("$(realpath "$2")"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --bind) mkdir -p "$2" && binds+=("$(realpath "$2")"); shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    -*) sed -n '9,17p' "$0" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n '9,17p' "$0" >&2; exit 2; }
command=$1
[ "$(id -u)" = 0 ] || { echo "fresh-root.sh: run as root" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)

# The package source of this machine: its deb822 sources or its sources.list.
mirror=""
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  mirror=$(awk '$1=="URIs:" && $2 !~ /security/ {print $2; exit}' "$sources")
  [ -n "$mirror" ] && break
done
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1=="deb" && $2 !~ /^\[/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || { echo "fresh-root.sh: this machine's apt sources name no Debian archive" >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends debootstrap >/dev/null
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/mervolt-root.XXXXXX")

below_root() {
  # Mount points at or below the root, deepest first.
  findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1 || $0 == r' | sort -r
}

cleanup() {
  local status=$? p m
  trap - EXIT INT TERM
  set +e
  # End whatever COMMAND left running inside the root (a display server, a
  # bus daemon): their root directory is this root.
  for _ in 1 2 3; do
    for p in $(find /proc -mindepth 2 -maxdepth 2 -name root -lname "$root" 2>/dev/null); do
      p=${p#/proc/}
      kill -9 "${p%/root}" 2>/dev/null
    done
    sleep 0.2
  done
  # Our own mounts and any that COMMAND made, deepest first.
  for m in $(below_root); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
  done
  if [ -n "$(below_root)" ]; then
    echo "fresh-root.sh: still mounted below $root; left in place, nothing removed" >&2
    exit "$((status ? status : 1))"
  fi
  if [ -n "$out" ] && [ -d "$root/out" ]; then
    mkdir -p "$out" && cp -a "$root/out/." "$out/"
  fi
  if [ "$keep" = 1 ]; then
    echo "fresh-root.sh: root kept at $root"
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cache=${MERVOLT_ROOT_CACHE:-}
if [ -n "$cache" ] && [ -f "$cache/$suite.tar" ]; then
  tar -C "$root" -xf "$cache/$suite.tar"
else
  echo "== debootstrap $suite from $mirror"
  log=$(mktemp "${TMPDIR:-/var/tmp}/mervolt-debootstrap.XXXXXX")
  if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log"; rm -f "$log"
    echo "fresh-root.sh: debootstrap failed" >&2
    exit 1
  fi
  rm -f "$log"
  if [ -n "$cache" ]; then
    mkdir -p "$cache" && tar -C "$root" -cf "$cache/$suite.tar" .
  fi
fi

# A root directory as any system has it (mktemp makes it 0700, and a cached
# root brings the mode it was saved with): the system's own users (apt's and
# man-db's) must reach their files.
chmod 755 "$root"
git clone -q "$src" "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf"
if ((${#ins[@]})); then
  mkdir -p "$root/in" && cp -a "${ins[@]}" "$root/in/"
fi
for d in proc sys dev dev/pts; do
  mount --bind "/$d" "$root/$d"
done
for d in "${binds[@]}"; do
  mkdir -p "$root$d" && mount --bind "$d" "$root$d"
done

echo "== $suite root: $command"
# In the background, so that a signal to this script is handled at once
# (the clean-up ends COMMAND) rather than once COMMAND has ended.
set +e
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${CI:+CI="$CI"} bash -c "cd /src && $command" </dev/null &
wait $!
rc=$?
set -e
echo "== $suite root: exit code $rc"
exit "$rc"
