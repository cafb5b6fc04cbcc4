#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle CPU of mervolt against a bare Qt window with the
# same widgets (bench_bare_window), on a private Xvfb display.
#
#   bench/startup/run_startup.sh [BUILD_DIR]     (default: the repository's build/)
#
# Environment: RUNS (launches of each program, default 10), IDLE (idle seconds
# measured per launch, default 10), MERVOLT and BARE (the two programs, default
# from BUILD_DIR). The programs are launched alternately, the first one of each
# round swapping from round to round, after one unmeasured warm-up launch each;
# every figure is the median over the runs. startup_probe measures one launch:
# exec to the MapNotify of the window, VmRSS a second after the map, CPU time
# of all threads over the idle seconds that follow. No window manager runs,
# so the map is the moment the window appears.
#
# Goals: mervolt's median start-up and memory within 10 % of the bare
# program's, its idle CPU at most 1.2 times the bare program's.
set -euo pipefail
build=${1:-$(dirname "$0")/../../build}
runs=${RUNS:-10}
idle=${IDLE:-10}
mervolt=${MERVOLT:-$build/app/mervolt}
bare=${BARE:-$build/bench/startup/bench_bare_window}
probe=$build/bench/startup/startup_probe
for program in "$mervolt" "$bare" "$probe"; do
  [ -x "$program" ] || { echo "missing $program (build the targets mervolt, bench_bare_window, startup_probe)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own; Xvfb writes the number it took to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

measure() {  # LABEL PROGRAM: one launch, its figures appended to $work/LABEL
  "$probe" --idle "$idle" -- "$2" >>"$work/$1" 2>>"$work/$1.log" ||
    { echo "launch of $2 failed:" >&2; cat "$work/$1.log" >&2; exit 1; }
}

# Start-up times swing with whatever else the machine runs: say how busy it was.
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "display $DISPLAY, $runs runs each, $idle s idle per run, $(nproc) cores, load $(load); warming up"
for program in "$mervolt" "$bare"; do
  "$probe" --idle 0 --settle 0 -- "$program" >/dev/null 2>"$work/warmup.log" ||
    { echo "warm-up launch of $program failed:" >&2; cat "$work/warmup.log" >&2; exit 1; }
done
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then measure mervolt "$mervolt"; measure bare "$bare"
  else measure bare "$bare"; measure mervolt "$mervolt"; fi
  printf 'run %d/%d  mervolt: %s\n            bare:    %s\n' "$i" "$runs" \
    "$(tail -n1 "$work/mervolt")" "$(tail -n1 "$work/bare")"
done

median() {  # FILE KEY
  sed -n "s/.*\<$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
report() {  # NAME KEY UNIT GOAL
  local m b
  m=$(median "$work/mervolt" "$2")
  b=$(median "$work/bare" "$2")
  awk -v name="$1" -v m="$m" -v b="$b" -v unit="$3" -v goal="$4" 'BEGIN {
    ratio = (b > 0) ? m / b : 0
    printf "%-22s mervolt %10.2f %-4s bare %10.2f %-4s ratio %.3f (goal <= %.2f: %s)\n",
      name, m, unit, b, unit, ratio, goal, (b > 0 && ratio <= goal) ? "met" : "MISSED"
  }'
}
echo
echo "medians over $runs interleaved runs (load at the end $(load)):"
report "start-up (exec->map)" map_ms ms 1.10
report "resident memory" rss_kib KiB 1.10
report "idle CPU over ${idle} s" idle_cpu_ms ms 1.20
