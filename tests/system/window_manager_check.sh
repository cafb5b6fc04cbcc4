#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts mervolt on a private X display under a real window manager and
# checks what the window manager may do with its window:
#   - close it, with Alt+F4 and with _NET_CLOSE_WINDOW (what task bars and
#     pagers send, here wmctrl -c), before and during the closing animation;
#     the program ends at once with status 0;
#   - on a 1366x768 screen at QT_SCALE_FACTOR=2, where the window is taller
#     than the screen, the top-left corner of its frame is on the work area.
#
#   window_manager_check.sh PATH_TO_MERVOLT WM    (icewm, metacity, openbox, xfwm4)
#
# Exits 77 (skipped) when Xvfb, the window manager, xdotool, xprop, xev or
# wmctrl is missing.
set -uo pipefail
app=${1:?usage: window_manager_check.sh PATH_TO_MERVOLT WM}
wm=${2:?usage: window_manager_check.sh PATH_TO_MERVOLT WM}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/processes.sh"
source "$here/desktop.sh"
read -r wm_program _ <<<"$(wm_command "$wm" | sed 's/^dbus-run-session -- //')"
for tool in Xvfb "$wm_program" xdotool xprop xwininfo xev wmctrl; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
wm_command "$wm" | grep -qv dbus-run-session || command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing: skipped"; exit 77; }

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
failed=0

# SIZE: a desktop of that size under $wm, tried three times: now and then a
# window manager cannot open a display that has only just started.
start_desktop() {
  local attempt
  for attempt in 1 2 3; do
    desktop "$1" "$wm" && return 0
    cleanup
  done
  echo "FAIL: no desktop with $wm to test on"
  return 1
}

# [ENV...]: starts mervolt; sets app_pid, window (its client window) and
# extents ("left right top bottom" of its frame) once the window manager has
# framed it. Fails after 20 s.
start_app() {
  env HOME="$work/home" QT_QPA_PLATFORM=xcb "$@" "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  window= extents=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
    [ -n "$window" ] && extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no framed window (window '$window', frame '$extents'); mervolt said: $(tail -3 "$work/app.log")"
  return 1
}

# Prints the window's client height now.
client_height() {
  xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Height: //p'
}

# SECONDS: waits for mervolt to end; sets status to its exit status, or to
# "running".
wait_end() {
  local tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    status=running
  else
    wait "$app_pid"
    status=$?
  fi
}

# HOW WHEN: HOW is alt-f4 or net-close, WHEN is before or during (the
# closing animation).
close_case() {
  local how=$1 when=$2 verdict=ok status shrunk=
  start_app || { echo "FAIL close $how $when: $wm did not frame the window"; failed=1; cleanup_app; return; }
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  if [ "$when" = during ]; then
    # Click Close, wait for the farewell caption, and freeze the program
    # while it is early in the animation, taller than 100 pixels; what it
    # gets while frozen it handles before the animation's next steps. Its
    # size changes from then on are recorded, so that an animation played
    # to its end cannot pass for a close.
    local title= height line spy
    # xprop -spy prints the caption now and at each change.
    exec {spy}< <(exec timeout 20 xprop -id "$window" -spy _NET_WM_NAME 2>/dev/null)
    IFS= read -r -t 5 line <&"$spy"
    xdotool mousemove --window "$window" 148 413 click 1
    while IFS= read -r -t 10 line <&"$spy"; do
      [[ $line == *'"BYE BYE!"'* ]] && { title="BYE BYE!"; break; }
    done
    kill -STOP "$app_pid"
    exec {spy}<&-
    height=$(client_height)
    if [ "$title" != "BYE BYE!" ] || [ -z "$height" ] || ((height <= 100)); then
      kill -CONT "$app_pid"
      echo "retry close $how $when: caught the animation too late (caption '$title', height '$height')"
      cleanup_app
      return 2
    fi
    xev -id "$window" -event structure -event property >"$work/xev.log" 2>&1 &
    pids+=($!)
    # xev listens once it reports a property change it asked for.
    xprop -id "$window" -f _MERVOLT_CHECK 8s -set _MERVOLT_CHECK x
    for _ in $(seq 100); do grep -q _MERVOLT_CHECK "$work/xev.log" && break; sleep 0.05; done
  fi
  case "$how" in
    alt-f4) xdotool key --clearmodifiers alt+F4 ;;
    net-close) wmctrl -i -c "$window" ;;
  esac
  [ "$when" = during ] && kill -CONT "$app_pid"
  wait_end 15
  if [ "$status" = running ]; then
    verdict="still running 15 s after the close"
  elif [ "$status" != 0 ]; then
    verdict="ended with status $status"
  elif [ "$when" = during ]; then
    # (xev writes each event over several lines; only ConfigureNotify has a height.)
    shrunk=$(grep -o 'height [0-9]*' "$work/xev.log" | cut -d' ' -f2 | sort -n | head -n1)
    if [ -n "$shrunk" ] && ((shrunk < height - 30)); then
      verdict="the animation went on to height $shrunk: the close came too late or not at all"
    fi
  fi
  echo "$wm: close by $how $when the closing animation: $verdict"
  [ "$verdict" = ok ] || { failed=1; echo "mervolt said: $(tail -3 "$work/app.log")"; }
  cleanup_app
}

cleanup_app() {
  kill -CONT "$app_pid" 2>/dev/null
  local i keep=()
  # Ends mervolt and xev, keeps the display and the window manager.
  for ((i = 2; i < ${#pids[@]}; i++)); do stop "${pids[i]}"; done
  pids=("${pids[@]:0:2}")
}

# The frame's top-left corner on the work area, where the window cannot fit.
placement_case() {
  start_app QT_SCALE_FACTOR=2 || { echo "FAIL placement: $wm did not frame the window"; failed=1; return; }
  local left right top bottom ax ay aw ah x y verdict=ok
  read -r left right top bottom <<<"$extents"
  read -r ax ay aw ah <<<"$area"
  # The window is placed again once its frame is known.
  local last= now
  for _ in $(seq 50); do
    sleep 0.2
    now=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | tr '\n' ' ')
    [ "$now" = "$last" ] && break
    last=$now
  done
  read -r x y <<<"$now"
  x=$((x - left)) y=$((y - top))
  if ((x < ax || x >= ax + aw || y < ay || y >= ay + ah)); then
    verdict="its frame's top-left corner $x,$y is not on the work area ${aw}x${ah} at $ax,$ay"
    # IceWM keeps the client area of a window taller than its work area at
    # the work area's top, the title bar above the screen, wherever the
    # program asks for it; there, where the program asked is checked.
    if [ "$wm" = icewm ]; then
      local hints rx ry
      hints=$(xprop -id "$window" WM_NORMAL_HINTS)
      read -r rx ry <<<"$(sed -n 's/.*specified location: \(-*[0-9]*\), \(-*[0-9]*\).*/\1 \2/p' <<<"$hints")"
      if grep -q 'gravity: Static' <<<"$hints"; then rx=$((rx - left)) ry=$((ry - top)); fi
      if ((rx >= ax && rx < ax + aw && ry >= ay && ry < ay + ah)); then
        echo "$wm moved the frame to $x,$y; mervolt asked for $rx,$ry"
        verdict=ok
      else
        verdict="$verdict, and mervolt asked for $rx,$ry"
      fi
    fi
  fi
  echo "$wm: 1366x768 at scale 2: frame at $x,$y (extents $extents): $verdict"
  [ "$verdict" = ok ] || failed=1
  cleanup_app
}

start_desktop 1366x768 || exit 1
for when in before during; do
  for how in alt-f4 net-close; do
    for attempt in 1 2 3; do
      close_case "$how" "$when"
      [ $? -eq 2 ] || break
    done
  done
done
placement_case
[ "$failed" -eq 0 ] || { echo "FAIL: $wm"; exit 1; }
echo "window manager check passed under $wm"
