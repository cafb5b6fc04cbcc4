#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts mervolt on private X displays of several sizes under a real window
# manager (IceWM, whose task bar takes the bottom of the screen) and checks
# where its framed window lands: at 491,198 where the whole frame fits in the
# work area, otherwise inside it, moved the least; where it is taller than
# the work area, with its top at the work area's top. At twice the scale
# (QT_SCALE_FACTOR=2) on screens too small for that, the window opens at a
# smaller scale, wholly inside the work area, and so does its About box (F1),
# centred over the window as far as the work area lets it be.
#
#   placement_check.sh PATH_TO_MERVOLT
#
# Exits 77 (skipped) when Xvfb, icewm, xdotool or xprop is missing.
set -uo pipefail
app=${1:?usage: placement_check.sh PATH_TO_MERVOLT}
for tool in Xvfb icewm xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
trap 'cleanup; rm -rf "$work"' EXIT
failed=0

# Where the framed window WINDOW (an X window, not a process: desktop.sh's
# framed finds a process's window) is: sets x y w h (its outer rectangle).
# Fails when the window manager has not framed it within 20 s.
frame_of() {
  local window=$1 extents= left right top bottom
  for _ in $(seq 200); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] && break
    sleep 0.1
  done
  [ -n "$extents" ] || return 1
  sleep 1  # placed again once its frame is known
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  read -r left right top bottom <<<"$extents"
  x=$((X - left)) y=$((Y - top)) w=$((WIDTH + left + right)) h=$((HEIGHT + top + bottom))
}

# Whether x y w h lie wholly in the work area ax ay aw ah.
inside() { ((x >= ax && x + w <= ax + aw && y >= ay && y + h <= ay + ah)); }

# SIZE EXPECTED [SCALE]: EXPECTED is "place" (at 491,198), "fit" (inside the
# work area, or from its top where it is too tall) or "whole" (wholly inside
# the work area, and the About box too); SCALE is QT_SCALE_FACTOR.
check() {
  local size=$1 expected=$2 scale=${3:-} attempt
  # Now and then IceWM cannot open a display that has only just started
  # ("Can't open display"), mostly while other checks start and end
  # displays too. That is the set-up failing, not the program: try a new
  # display before giving up.
  for attempt in 1 2 3; do
    desktop "$size" icewm && break
    cleanup
    [ "$attempt" -lt 3 ] || { echo "FAIL $size: no desktop to test on"; failed=1; return; }
  done
  HOME="$work/home" QT_QPA_PLATFORM=xcb env ${scale:+QT_SCALE_FACTOR=$scale} "$app" >"$work/app.log" 2>&1 &
  local app_pid=$!
  pids+=("$app_pid")
  local window= extents=
  if ! wait_for 20 framed "$app_pid"; then
    echo "FAIL $size: no framed window (window '$window', frame '$extents')"
    echo "IceWM said: $(tail -3 "$work/wm.log")"
    echo "mervolt said: $(tail -3 "$work/app.log")"
    failed=1; cleanup; return
  fi
  sleep 1  # the window is placed again once its frame is known
  local x y w h left right top bottom ax ay aw ah
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  read -r left right top bottom <<<"$extents"
  read -r ax ay aw ah <<<"$area"
  x=$((X - left)) y=$((Y - top)) w=$((WIDTH + left + right)) h=$((HEIGHT + top + bottom))
  local verdict=ok
  if [ "$expected" = place ]; then
    [ "$x,$y" = "491,198" ] || verdict="not at 491,198"
  elif [ "$expected" = whole ]; then
    inside || verdict="not wholly inside the work area"
  else
    ((x >= ax && x + w <= ax + aw)) || verdict="not inside the work area's width"
    if ((h <= ah)); then
      ((y >= ay && y + h <= ay + ah)) || verdict="not inside the work area's height"
    else
      ((y == ay)) || verdict="taller than the work area but not at its top"
    fi
  fi
  echo "$size${scale:+ at $scale×}: frame ${w}x${h} at $x,$y; work area ${aw}x${ah} at $ax,$ay: $verdict"
  [ "$verdict" = ok ] || failed=1
  if [ "$expected" = whole ]; then
    local about= wx=$x wy=$y ww=$w wh=$h
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" F1
    for _ in $(seq 100); do
      about=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^About Mervolt$' 2>/dev/null | head -n1)
      [ -n "$about" ] && break
      sleep 0.1
    done
    verdict=ok
    if [ -z "$about" ]; then
      verdict="no About box"
    elif ! frame_of "$about"; then
      verdict="the About box was not framed"
    elif ! inside; then
      verdict="not wholly inside the work area"
    else
      # Centred over the window, as far as the work area lets it be.
      local cx=$((wx + ww / 2 - w / 2)) cy=$((wy + wh / 2 - h / 2))
      cx=$((cx < ax ? ax : cx > ax + aw - w ? ax + aw - w : cx))
      cy=$((cy < ay ? ay : cy > ay + ah - h ? ay + ah - h : cy))
      ((x >= cx - 3 && x <= cx + 3 && y >= cy - 3 && y <= cy + 3)) ||
        verdict="not centred over the window as far as the work area allows (there: $cx,$cy)"
    fi
    echo "$size${scale:+ at $scale×}: About box ${w}x${h} at $x,$y: $verdict"
    [ "$verdict" = ok ] || failed=1
  fi
  cleanup
}

check 1280x1024 place
check 800x600 fit
check 640x480 fit
check 1024x768 whole 2
check 1366x768 whole 2
[ "$failed" -eq 0 ] || { echo "FAIL: the window does not fit its screen"; exit 1; }
echo "placement check passed"
