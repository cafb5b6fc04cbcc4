#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts mervolt on private X displays of several sizes under a real window
# manager (IceWM, whose task bar takes the bottom of the screen) and checks
# where its framed window lands: at 491,198 where the whole frame fits in the
# work area, otherwise inside it, moved the least; where it is taller than
# the work area, with its top at the work area's top.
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

# SIZE EXPECTED: EXPECTED is "place" (at 491,198) or "fit" (inside the work
# area, or from its top where it is too tall).
check() {
  local size=$1 expected=$2 attempt
  # Now and then IceWM cannot open a display that has only just started
  # ("Can't open display"), mostly while other checks start and end
  # displays too. That is the set-up failing, not the program: try a new
  # display before giving up.
  for attempt in 1 2 3; do
    desktop "$size" icewm && break
    cleanup
    [ "$attempt" -lt 3 ] || { echo "FAIL $size: no desktop to test on"; failed=1; return; }
  done
  HOME="$work/home" QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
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
  else
    ((x >= ax && x + w <= ax + aw)) || verdict="not inside the work area's width"
    if ((h <= ah)); then
      ((y >= ay && y + h <= ay + ah)) || verdict="not inside the work area's height"
    else
      ((y == ay)) || verdict="taller than the work area but not at its top"
    fi
  fi
  echo "$size: frame ${w}x${h} at $x,$y; work area ${aw}x${ah} at $ax,$ay: $verdict"
  [ "$verdict" = ok ] || failed=1
  cleanup
}

check 1280x1024 place
check 800x600 fit
check 640x480 fit
[ "$failed" -eq 0 ] || { echo "FAIL: the window does not fit its screen"; exit 1; }
echo "placement check passed"
