#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts mervolt again and again under a compositing window manager, with
# two busy loops beside it, and compares each time the screen's picture of
# the window with the window's own: a compositor that lost the program's
# first drawing shows the window black (or what lay under it) while the
# program's own picture is right. Each start waits for the window's own
# picture to be drawn, then gives the screen 3 s to show it.
#
#   black_window_check.sh PATH_TO_MERVOLT WM [STARTS]   (metacity or mutter,
#                                                       on Xvfb; 50 starts)
#
# Exits 77 (skipped) when Xvfb, the window manager or a tool is missing.
set -uo pipefail
app=${1:?usage: black_window_check.sh PATH_TO_MERVOLT WM [STARTS]}
wm=${2:?usage: black_window_check.sh PATH_TO_MERVOLT WM [STARTS]}
starts=${3:-50}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/processes.sh"
source "$here/desktop.sh"
source "$here/pictures.sh"
read -r wm_program _ <<<"$(wm_command "$wm")"
for tool in Xvfb "$wm_program" xdotool xprop xwininfo wmctrl import compare convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
for attempt in 1 2 3; do
  desktop 1366x768 "$wm" && break
  cleanup
  [ "$attempt" -lt 3 ] || { echo "FAIL: no desktop with $wm to test on"; exit 1; }
done
desktop_pids=${#pids[@]}
# The load: one busy loop for each of two cores.
for _ in 1 2; do
  sh -c 'while :; do :; done' &
  pids+=($!)
done
desktop_pids=${#pids[@]}
echo "$wm on $DISPLAY, two busy loops beside it; load average $(cut -d' ' -f1-3 /proc/loadavg)"

black=0 unframed=0 undrawn=0
for ((start = 1; start <= starts; start++)); do
  HOME="$work/home" QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && break
    window=
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "start $start: $wm framed no window in 30 s; mervolt said: $(tail -3 "$work/app.log")"
    ((unframed++))
  else
    # The program's own drawing first, then the screen's copy of it.
    for _ in $(seq 50); do own_mean "$window" && ((own_mean > 50)) && break; sleep 0.2; done
    if ((${own_mean:-0} <= 50)); then
      echo "start $start: the window's own picture is dark (mean ${own_mean:-?}): mervolt did not draw it in 10 s"
      ((undrawn++))
    else
      for _ in $(seq 15); do
        screen_against_own "$window" && ((differing <= 1)) && break
        sleep 0.2
      done
      if ((${differing:-100} > 1)); then
        ((black++))
        saved=${TMPDIR:-/tmp}/mervolt-black-window-$wm-$start.png
        cp "$work/screen.png" "$saved"
        echo "start $start: the screen shows other contents than the window drew ($differing % of its pixels differ, mean brightness on the screen $(convert "$work/screen.png" -colorspace Gray -format '%[fx:round(100*mean)]' info:)); the screen's picture: $saved"
      else
        echo "start $start: the screen shows the window as it drew it"
      fi
    fi
    wmctrl -i -c "$window"
  fi
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  stop "$app_pid"
  pids=("${pids[@]:0:desktop_pids}")
done
echo "$wm: $starts starts, load average at the end $(cut -d' ' -f1-3 /proc/loadavg): $black with the screen showing other contents than the window, $undrawn not drawn, $unframed not framed"
((black + undrawn + unframed == 0)) || { echo "FAIL: $wm"; exit 1; }
echo "black window check passed under $wm"
