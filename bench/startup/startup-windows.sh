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
source "$repo/bench/startup/arguments.sh"
source "$repo/tests/system/session.sh"
bench_arguments build-windows 3 "$@"
mervolt=$(realpath -m "$build/app/mervolt.exe")
bare=$(realpath -m "$build/bench/startup/bench_bare_window.exe")
bench_programs -f "tools/test.sh windows builds it" "$mervolt"
# The bare window is built only for the bench.
cmake --build "$build" --target bench_bare_window >/dev/null

# A Wine prefix of the bench's own, without the virtual desktop.
DISPLAY= wine_prefix "$(realpath -m "$build/wine-bench")"
wineserver -p
trap 'wineserver -k 2>/dev/null || true; rm -f "${raw:-}"' EXIT

load_start=$(load)
show_load start
raw=$(mktemp)
bash "$bench" -n "$runs" -i "$idle" -f bare-window -r "$raw" "${options[@]}" \
  "bare-window=wine $bare" "mervolt=wine $mervolt"
load_end=$(load)
show_load end
echo

PYTHONPATH="$repo/bench/startup" python3 - "$raw" "$runs" "$load_start" "$load_end" "$quiet" <<'EOF'
import sys, time
from bench_runs import median, successful_runs

raw, runs, load_start, load_end, quiet = sys.argv[1:]
names = ["bare-window", "mervolt"]
ok = successful_runs(raw, names, "startup-windows.sh")

def med(name, key):
    return median(ok[name], key)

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
