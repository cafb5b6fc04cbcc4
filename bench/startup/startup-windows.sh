#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and memory of mervolt.exe under Wine against the bare window
# built with the same static Qt (bench_bare_window.exe: Mervolt's widgets at
# their places, in its fonts and style, no logic behind them), measured with
# the shared start-up bench (its README says what it measures, how, and its
# biases):
#
#   bench/startup/startup-windows.sh [BUILD_DIR] [-- BENCH_OPTIONS...]
#                                    (default: build-windows/, from tools/test.sh windows)
#
# Both run under Wine without its virtual desktop, so each top-level window is
# an X window of its own that the bench sees mapped; Wine's processes
# (wineserver, the desktop's explorer.exe) start in the warm-up round and stay
# up (wineserver -p), as they are on Windows. Start-up is exec of wine to the
# window mapped; memory is the resident size of the program's process (the
# Windows program and Wine's own libraries in it, the same for both).
# Interleaved runs, the medians and their ratios, with the load average at the
# start and at the end; a run at a 1-minute load above 0.5 is said to be busy.
#
# Environment: STARTUP_BENCH, the bench's startup.sh (default:
# ../shared/tools/startup-bench/startup.sh beside the repository); RUNS (16);
# IDLE, idle seconds per run (3). Needs wine and what the bench needs.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=build-windows
if [ $# -gt 0 ] && [ "$1" != -- ]; then build=$1; shift; fi
[ "${1:-}" = -- ] && shift
bench=${STARTUP_BENCH:-$repo/../shared/tools/startup-bench/startup.sh}
runs=${RUNS:-16}
idle=${IDLE:-3}
mervolt=$(realpath -m "$build/app/mervolt.exe")
bare=$(realpath -m "$build/bench/startup/bench_bare_window.exe")
quiet=0.5

[ -f "$bench" ] || { echo "startup-windows.sh: no start-up bench at $bench (set STARTUP_BENCH)" >&2; exit 2; }
[ -f "$mervolt" ] || { echo "startup-windows.sh: missing $mervolt (tools/test.sh windows builds it)" >&2; exit 2; }
# The bare window is built only for the bench.
cmake --build "$build" --target bench_bare_window >/dev/null

# A Wine prefix of the bench's own, without the virtual desktop.
export WINEPREFIX=$(realpath -m "$build/wine-bench") WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  DISPLAY= wineboot --init >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true; rm -f "${raw:-}"' EXIT

load() { cut -d' ' -f1 /proc/loadavg; }
load_start=$(load)
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
raw=$(mktemp)
bash "$bench" -n "$runs" -i "$idle" -f bare-window -r "$raw" "$@" \
  "bare-window=wine $bare" "mervolt=wine $mervolt"
load_end=$(load)
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
echo

python3 - "$raw" "$runs" "$load_start" "$load_end" "$quiet" <<'EOF'
import json, statistics, sys, time

raw, runs, load_start, load_end, quiet = sys.argv[1:]
names = ["bare-window", "mervolt"]
rows = [json.loads(line) for line in open(raw)]
ok = {n: [r for r in rows if r["name"] == n and not r["warmup"] and "fail" not in r] for n in names}
for n in names:
    if not ok[n]:
        sys.exit("startup-windows.sh: every run of %s failed" % n)

def med(name, key):
    return statistics.median(r[key] for r in ok[name] if r.get(key) is not None)

start = {n: med(n, "start_ms") for n in names}
rss = {n: med(n, "rss_kb") / 1024 for n in names}
busy = float(load_start) >= float(quiet) or float(load_end) >= float(quiet)
print("mervolt.exe against the bare window, under Wine, medians of %d interleaved runs each (%s):"
      % (int(runs), time.strftime("%Y-%m-%d")))
print("  start-up, exec to map: %.0f ms against %.0f ms: %.2f×"
      % (start["mervolt"], start["bare-window"], start["mervolt"] / start["bare-window"]))
print("  resident memory once shown: %.1f MiB against %.1f MiB: %.2f×"
      % (rss["mervolt"], rss["bare-window"], rss["mervolt"] / rss["bare-window"]))
print("  1-minute load average %s at start, %s at end%s"
      % (load_start, load_end, ": a busy machine, the absolute times are longer than on a quiet one" if busy else ""))
EOF
