# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by startup.sh and startup-windows.sh: their command line,
#   SCRIPT [BUILD_DIR] [-- BENCH_OPTIONS...]
# and the load average they print around the bench's runs. Needs repo (the
# repository's folder).
#
#   bench_arguments DEFAULT_BUILD DEFAULT_IDLE ARGS...
#                  sets build, options (the bench's options), bench
#                  (STARTUP_BENCH, the bench's startup.sh; default:
#                  ../shared/tools/startup-bench/startup.sh beside the
#                  repository), runs (RUNS, 16), idle (IDLE, seconds per run,
#                  DEFAULT_IDLE) and quiet (the 1-minute load below which a
#                  run is quiet); exits 2 when there is no bench
#   bench_programs TEST HINT PROGRAM...
#                  exits 2, naming HINT, unless every PROGRAM passes
#                  test TEST (-x or -f)
#   load           prints the 1-minute load average
#   show_load WHEN prints the 1, 5 and 15-minute load averages at WHEN

bench_arguments() {
  build=$1 idle=${IDLE:-$2}
  shift 2
  if [ $# -gt 0 ] && [ "$1" != -- ]; then build=$1; shift; fi
  [ "${1:-}" = -- ] && shift
  options=("$@")
  bench=${STARTUP_BENCH:-$repo/../shared/tools/startup-bench/startup.sh}
  runs=${RUNS:-16}
  quiet=0.5
  [ -f "$bench" ] || { echo "${0##*/}: no start-up bench at $bench (set STARTUP_BENCH)" >&2; exit 2; }
}

bench_programs() {
  local test=$1 hint=$2 program
  shift 2
  for program in "$@"; do
    test "$test" "$program" || { echo "${0##*/}: missing $program ($hint)" >&2; exit 2; }
  done
}

load() { cut -d' ' -f1 /proc/loadavg; }

show_load() { echo "load average at $1: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"; }
