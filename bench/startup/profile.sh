#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions from exec to the first frame, counted by callgrind, of the
# start-up bench's bare-qt floor, the project's bare window and mervolt:
#
#   bench/startup/profile.sh [BUILD_DIR]      (default: build/)
#
# Each program runs once under valgrind --tool=callgrind on a private Xvfb with
# a session bus, in the start-up bench's clean environment, with first_frame
# preloaded: it ends the program right after its first window's first frame
# (the instructions of valgrind's own start are not counted; those of the
# dynamic loader are). Instruction counts do not move with the machine's load,
# so this can tell one build from another on a busy machine, where
# startup.sh's times cannot; but they are not times (waiting for the X server,
# page faults and the kernel's work are not in them), and the README's
# start-up figures come from startup.sh on a quiet machine.
#
# Prints each program's total and its ratio to bare-qt's, then mervolt's
# start-up steps (instructions of each step with all it calls).
#
# Environment: STARTUP_BENCH, the bench's startup.sh, whose floors/bare-qt.cpp
# is built here (default: ../shared/tools/startup-bench/startup.sh beside the
# repository); KEEP=DIR keeps the callgrind files there (read them with
# callgrind_annotate --inclusive=yes FILE). Needs valgrind, xvfb, xdotool,
# dbus, g++, pkg-config and qt6-base-dev.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
bench=${STARTUP_BENCH:-$repo/../shared/tools/startup-bench/startup.sh}
floor_source=$(dirname "$bench")/floors/bare-qt.cpp
mervolt=$(realpath -m "$build/app/mervolt")
bare=$(realpath -m "$build/bench/startup/bench_bare_window")
first_frame=$(realpath -m "$build/bench/startup/libfirst_frame.so")

for tool in valgrind callgrind_annotate Xvfb xdotool dbus-daemon g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "profile.sh: $tool not found (tools/deps.sh)" >&2; exit 2; }
done
[ -f "$floor_source" ] || { echo "profile.sh: no $floor_source (set STARTUP_BENCH)" >&2; exit 2; }
for file in "$mervolt" "$bare" "$first_frame"; do
  [ -e "$file" ] || { echo "profile.sh: missing $file (build mervolt, bench_bare_window and first_frame)" >&2; exit 2; }
done

source "$repo/tests/system/session.sh"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -O2 -std=c++17 -fPIC -o "$work/bare-qt" "$floor_source" $(pkg-config --cflags --libs Qt6Widgets)

# The start-up bench's environment: its own home and XDG folders, C.UTF-8,
# no desktop, X11 on Xvfb, one session bus.
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data" "$work/run" "$work/out"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
       XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM GDK_BACKEND DESKTOP_SESSION XDG_CURRENT_DESKTOP \
      SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR 2>/dev/null || true
start_display 1280x1024 || { echo "profile.sh: no X display" >&2; exit 1; }
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
pids+=("$(sed -n 2p <<<"$bus")")

# count NAME PROGRAM: one warm start (caches filled), then the counted one.
count() {
  LD_PRELOAD=$first_frame "$2" >/dev/null 2>&1 || true
  LD_PRELOAD=$first_frame valgrind --tool=callgrind --callgrind-out-file="$work/out/$1.callgrind" \
    "$2" >"$work/$1.log" 2>&1 || { echo "profile.sh: $1 failed:" >&2; cat "$work/$1.log" >&2; exit 1; }
  callgrind_annotate --inclusive=yes --threshold=100 "$work/out/$1.callgrind" >"$work/$1.txt" 2>/dev/null
}
total() { sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' "$work/$1.txt" | tr -d ,; }
step() {  # NAME TEXT: the first (largest) inclusive count of a function whose line holds TEXT
  grep -F -- "$2" "$work/$1.txt" | head -n1 | awk '{gsub(",", "", $1); print $1}'
}

for name in bare-qt bare-window mervolt; do
  case $name in
    bare-qt) count "$name" "$work/bare-qt" ;;
    bare-window) count "$name" "$bare" ;;
    mervolt) count "$name" "$mervolt" ;;
  esac
done

floor=$(total bare-qt)
echo "instructions from exec to the first frame (callgrind, one run each; load $(cut -d' ' -f1 /proc/loadavg), which does not matter here)"
for name in bare-qt bare-window mervolt; do
  awk -v n="$name" -v t="$(total "$name")" -v f="$floor" \
    'BEGIN { printf "  %-12s %7.2f M   %.3f x bare-qt\n", n, t / 1e6, t / f }'
done
echo
echo "mervolt's steps (each with all it calls, in millions of instructions):"
show_step() {  # LABEL TEXT
  local n
  n=$(step mervolt "$2")
  awk -v l="$1" -v n="${n:-0}" 'BEGIN { printf "  %-46s %7.2f\n", l, n / 1e6 }'
}
show_step "dynamic loading and relocation (ld.so)" "rtld.c:_dl_start "
show_step "QApplication (platform plugin, X connection)" "QApplication::QApplication("
show_step "the icon (both calls)" "mervolt::main::ApplicationIcon()"
show_step "building the window" "TFRMzarkfeld::TFRMzarkfeld(QWidget*)"
show_step "  of which the font database (fontconfig)" "QFontDatabasePrivate::ensureFontDatabase()"
show_step "showing it (X window, icon property, map)" "QWidget::show() ["
show_step "event loop to the first frame" "QApplication::exec() ["
show_step "  of which painting and flushing" "QWidgetRepaintManager::paintAndFlush()"
if [ -n "${KEEP:-}" ]; then
  mkdir -p "$KEEP"
  cp "$work"/out/*.callgrind "$KEEP"/
  echo
  echo "callgrind files in $KEEP"
fi
