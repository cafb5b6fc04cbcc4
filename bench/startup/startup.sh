#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time, memory and idle CPU of mervolt against the toolkit's floor,
# measured with the shared start-up bench (its README says what it measures,
# how, and its biases):
#
#   bench/startup/startup.sh [BUILD_DIR] [-- BENCH_OPTIONS...]   (default: build/)
#
# Three candidates, launched in turn on the bench's Xvfb with its session bus,
# 16 interleaved runs each after a warm-up run:
#   bare-qt       the bench's Qt floor (it builds it): the goals are ratios to it
#   bare-window   bench_bare_window: Mervolt's widgets at their places in
#                 Mervolt's fonts, no logic behind them
#   mervolt       the program
# Goals: mervolt's median start-up (exec to map) and resident memory at most
# 1.05 times bare-qt's, its idle CPU no more than bare-qt's.
#
# The load average is printed at the start and at the end of the run. The rows
# for the README's table come last, and only from a quiet run: a 1-minute load
# below 0.5 at both ends. From a busier run (any load above 1 among them) the
# script says so, prints no rows and exits with status 3: the ratios of a busy
# run say more about the other load than about the programs.
#
# Environment: STARTUP_BENCH, the bench's startup.sh (default:
# ../shared/tools/startup-bench/startup.sh beside the repository); RUNS (16);
# IDLE, idle seconds per run (10); MERVOLT and BARE, the two programs (default:
# from BUILD_DIR). Needs python3, xvfb, dbus, gcc, g++, pkg-config, libx11-dev
# and qt6-base-dev (tools/deps.sh).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/bench/startup/arguments.sh"
bench_arguments build 10 "$@"
mervolt=$(realpath -m "${MERVOLT:-$build/app/mervolt}")
bare=$(realpath -m "${BARE:-$build/bench/startup/bench_bare_window}")
bench_programs -x "build the targets mervolt and bench_bare_window" "$mervolt" "$bare"

load_start=$(load)
show_load start

raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
status=0
bash "$bench" -n "$runs" -i "$idle" -f bare-qt -r "$raw" "${options[@]}" \
  bare-qt "bare-window=$bare" "mervolt=$mervolt" || status=$?

load_end=$(load)
show_load end
echo
[ "$status" -eq 0 ] || exit "$status"

if awk -v a="$load_start" -v b="$load_end" -v q="$quiet" 'BEGIN { exit !(a < q && b < q) }'; then
  :
else
  if awk -v a="$load_start" -v b="$load_end" 'BEGIN { exit !(a > 1 || b > 1) }'; then
    echo "startup.sh: load above 1 (1-minute load $load_start at start, $load_end at end):" \
         "refusing to give figures for the README; run again on a quiet machine" >&2
  else
    echo "startup.sh: not a quiet run (1-minute load $load_start at start, $load_end at end," \
         "README figures need below $quiet at both ends): no figures for the README" >&2
  fi
  exit 3
fi

# The README's rows, from the same runs as the bench's table above.
PYTHONPATH="$repo/bench/startup" python3 - "$raw" "$runs" "$load_start" "$load_end" "$build" <<'EOF'
import os, subprocess, sys, time
from bench_runs import median, successful_runs

raw, runs, load_start, load_end, build = sys.argv[1:]
names = ["bare-qt", "bare-window", "mervolt"]
ok = successful_runs(raw, names, "startup.sh")

def med(name, key):
    return median(ok[name], key)

start = {n: med(n, "start_ms") for n in names}
rss = {n: med(n, "rss_kb") / 1024 for n in names}
cpu = {n: med(n, "idle_sched_ms_10s") for n in names}
span = {n: (min(r["start_ms"] for r in ok[n]), max(r["start_ms"] for r in ok[n])) for n in names}

def ratio(values):
    floor = values["bare-qt"]
    return "%.2f×" % (values["mervolt"] / floor) if floor else "-"

def met(ok_):
    return "met" if ok_ else "missed"

cpus = os.cpu_count()
model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
print("README rows (1-minute load %s at start, %s at end):" % (load_start, load_end))
print()
print("| | bare-qt (floor) | bare window | mervolt | mervolt ÷ floor | goal |")
print("|---|---|---|---|---|---|")
print("| start-up, exec to map: median (min–max) | " + " | ".join(
    "%.1f ms (%.0f–%.0f)" % (start[n], *span[n]) for n in names)
    + " | %s | ≤ 1.05×: %s |" % (ratio(start), met(start["mervolt"] <= 1.05 * start["bare-qt"])))
print("| resident memory once shown | " + " | ".join("%.1f MiB" % rss[n] for n in names)
      + " | %s | ≤ 1.05×: %s |" % (ratio(rss), met(rss["mervolt"] <= 1.05 * rss["bare-qt"])))
print("| idle CPU, ms per 10 s (sched) | " + " | ".join("%.2f" % cpu[n] for n in names)
      + " | %s | ≤ floor: %s |" % (ratio(cpu), met(cpu["mervolt"] <= cpu["bare-qt"])))
print()
print("%s, %d cores (%s), %s interleaved runs each, 1-minute load average %s at start and %s at end:"
      % (time.strftime("%Y-%m-%d"), cpus, model, runs, load_start, load_end))
print("`bench/startup/startup.sh %s`." % build)
EOF
