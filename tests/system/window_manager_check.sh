#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts mervolt under a real window manager and checks what the window
# manager does with its window:
#   - on a 1366x768 screen the window opens with its caption "Mervolt", its
#     frame at 491,198, and its contents drawn: on an X server of its own the
#     screen shows what the program drew (under a compositing window manager
#     the screen shows the compositor's copy); under a Wayland compositor,
#     where the screen cannot be read, the window's own picture is not black;
#   - close it, with Alt+F4 and with _NET_CLOSE_WINDOW (what task bars and
#     pagers send, here wmctrl -c), before and during the closing animation;
#     the program ends at once with status 0;
#   - at QT_SCALE_FACTOR=2, where the window is taller than the screen, the
#     top-left corner of its frame is on the work area.
#
#   window_manager_check.sh PATH_TO_MERVOLT WM [PATH_TO_BARE_WINDOW]
#
# WM is an X11 window manager on Xvfb (icewm, metacity, openbox, xfwm4,
# mutter, kwin) or a headless Wayland compositor with mervolt on its XWayland
# (mutter-wayland, kwin-wayland). Alt+F4 is typed with xdotool into X11
# window managers. Into a Wayland compositor XTest cannot type (its events
# stay inside XWayland): Mutter gets the keys through its remote desktop
# interface on the session bus; KWin's key cannot be typed headless at all,
# and its Alt+F4 shortcut (checked to be bound to Alt+F4) is invoked through
# its global shortcuts service, which runs the same action.
#
# Where a close leaves mervolt running, the same close is tried on a bare Qt
# window (PATH_TO_BARE_WINDOW): where that stays open too, the window manager
# cannot be driven that way on this machine, and the check says so and is
# skipped rather than passed.
#
# Exits 77 (skipped) when Xvfb or XWayland, the window manager, or a tool is
# missing.
set -uo pipefail
app=${1:?usage: window_manager_check.sh PATH_TO_MERVOLT WM [PATH_TO_BARE_WINDOW]}
wm=${2:?usage: window_manager_check.sh PATH_TO_MERVOLT WM [PATH_TO_BARE_WINDOW]}
bare=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/session.sh"
source "$here/desktop.sh"
source "$here/pictures.sh"
skip() { echo "$1: skipped"; exit 77; }
case "$wm" in
  mutter-wayland | kwin-wayland)
    session=wayland
    wm_name=${wm%-wayland}
    tools=(Xwayland dbus-run-session "${wm_name/kwin/kwin_wayland}")
    [ "$wm_name" = mutter ] && tools+=(/usr/bin/python3)
    [ "$wm_name" = kwin ] && tools+=(gdbus)
    ;;
  *)
    session=x11
    wm_name=$wm
    wm_command "$wm" >/dev/null || { echo "unknown window manager $wm"; exit 2; }
    read -r wm_program _ <<<"$(wm_command "$wm" | sed 's/^dbus-run-session -- //')"
    tools=(Xvfb "$wm_program")
    wm_command "$wm" | grep -qv dbus-run-session || tools+=(dbus-run-session)
    ;;
esac
for tool in "${tools[@]}" xdotool xprop xwininfo xev wmctrl import compare convert; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
/usr/bin/python3 -c 'import Xlib.ext.record' 2>/dev/null || skip "Python's X library (python3-xlib) is missing"
if [ "$wm" = mutter-wayland ]; then
  /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || skip "Python's GObject bindings (python3-gi) are missing"
fi

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
failed=0

# SIZE: a desktop of that size under $wm, tried three times: now and then a
# window manager cannot open a display that has only just started.
start_desktop() {
  local attempt
  for attempt in 1 2 3; do
    if [ "$session" = wayland ]; then
      wayland_desktop "$1" "$wm_name" && return 0
    else
      desktop "$1" "$wm" && return 0
    fi
    cleanup
  done
  echo "FAIL: no desktop with $wm to test on"
  return 1
}

# [ENV...]: starts mervolt; sets app_pid, window (its client window) and
# extents ("left right top bottom" of its frame) once the window manager has
# framed it. Fails after 20 s. In a Wayland session mervolt chooses XWayland
# itself, as it does on a desktop.
start_app() {
  start_program "$app" "$@"
}

# PROGRAM [ENV...]: start_app for any program.
start_program() {
  local program=$1 platform=(QT_QPA_PLATFORM=xcb)
  shift
  [ "$session" = wayland ] && platform=(-u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland)
  env "${platform[@]}" HOME="$work/home" "$@" "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  window= extents=
  wait_for 20 --while "$app_pid" framed "$app_pid" && return 0
  echo "no framed window (window '$window', frame '$extents'); $(basename "$program") said: $(tail -3 "$work/app.log")"
  return 1
}

# Prints the window's client size now, "WIDTH HEIGHT".
client_size() {
  xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Width: //p; s/^ *Height: //p' | paste -sd' '
}

# Prints the window's client size once it has stayed the same for 0.6 s
# (within 5 s), the size it had then otherwise.
settled_size() {
  local now last= same=0
  for _ in $(seq 25); do
    now=$(client_size)
    if [ "$now" = "$last" ]; then
      ((++same < 3)) || break
    else
      same=0 last=$now
    fi
    sleep 0.2
  done
  echo "$now"
}

# N: sets the property _MERVOLT_MARKN on $window until xev reports it (at
# first xev may not listen yet): a mark in xev's log between what came
# before and what came after.
mark() {
  local try
  for try in 1 2 3 4 5; do
    xprop -id "$window" -f "_MERVOLT_MARK$1" 8s -set "_MERVOLT_MARK$1" "$try"
    wait_for 1 grep -q "_MERVOLT_MARK$1" "$work/xev.log" && return 0
  done
  return 1
}

# N WIDTH HEIGHT: how many different sizes smaller than WIDTH x HEIGHT xev
# reported for the window after mark N (xev writes each event over several
# lines; only ConfigureNotify has a size).
steps_after_mark() {
  awk -v m="_MERVOLT_MARK$1" -v w="$2" -v h="$3" 'index($0, m) { after = 1 }
    after && match($0, /width [0-9]+, height [0-9]+/) {
      split(substr($0, RSTART, RLENGTH), f, /[ ,]+/)
      if ((f[2] < w || f[4] < h) && !((f[2] " " f[4]) in seen)) { seen[f[2] " " f[4]]; c++ } }
    END { print c + 0 }' "$work/xev.log"
}

# Records, through the X server, when the close is handed to the program
# (close_watch.py); fails where the server cannot record.
watch_close() {
  : >"$work/watch.log"
  /usr/bin/python3 "$here/close_watch.py" "$window" >"$work/watch.log" 2>&1 &
  pids+=($!)
  wait_for 5 --while "$!" grep -qx ready "$work/watch.log"
}

# SECONDS: waits for mervolt to end; sets status to its exit status, or to
# "running".
wait_end() {
  if ! wait_for "$1" ended "$app_pid"; then
    status=running
  else
    wait "$app_pid"
    status=$?
  fi
}

# Activates $window and waits until it holds the keyboard focus: a window
# manager's key bindings act on the window that has it (Mutter's are grabbed
# on each window's frame), and the window manager's answer that the window is
# active can come before the focus itself, mostly on a loaded machine.
focus_window() {
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  wait_for 5 focused && { sleep 0.2; return 0; }
  echo "$wm did not give the window the keyboard focus in 5 s (it is on $(xdotool getwindowfocus 2>&1))"
  return 1
}

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((window))" ]; }

# HOW: closes $window through the window manager; HOW is alt-f4 or
# net-close.
close_window() {
  case "$1-$session-$wm_name" in
    alt-f4-x11-*) xdotool key --clearmodifiers alt+F4 ;;
    # Alt_L and F4.
    alt-f4-wayland-mutter) /usr/bin/python3 "$here/mutter_keys.py" ffe9 ffc1 ;;
    alt-f4-wayland-kwin)
      # The key KWin's "Window Close" is bound to: Qt's Alt modifier and F4.
      local keys
      keys=$(gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
        --method org.kde.KGlobalAccel.shortcut '["kwin", "Window Close", "KWin", "Close Window"]' 2>&1)
      [ "$keys" = "([$((0x08000000 | 0x01000033))],)" ] || echo "KWin's Window Close is bound to $keys, not Alt+F4"
      gdbus call --session --dest org.kde.kglobalaccel --object-path /component/kwin \
        --method org.kde.kglobalaccel.Component.invokeShortcut 'Window Close' >/dev/null
      ;;
    net-close-*) wmctrl -i -c "$window" ;;
  esac
}

# HOW: whether the same close ends a bare Qt window; the control that shows
# whether the close can be driven here at all.
bare_closes() {
  [ -n "$bare" ] || return 2
  start_program "$bare" || { cleanup_app; return 2; }
  focus_window
  close_window "$1"
  wait_end 10
  cleanup_app
  [ "$status" = 0 ]
}

# HOW WHEN: HOW is alt-f4 or net-close, WHEN is before or during (the
# closing animation).
close_case() {
  local how=$1 when=$2 u
  # A close that this window manager was already seen not to deliver, to a
  # bare Qt window as well, says nothing about Mervolt during the animation.
  for u in "${undriven[@]}"; do
    [[ $u == "$how (a bare Qt window stays open too)" ]] || continue
    echo "$wm: close by $how $when the closing animation: not tried, $how cannot be driven here"
    return 0
  done
  local verdict=ok status marked=
  start_app || { echo "FAIL close $how $when: $wm did not frame the window"; failed=1; cleanup_app; return; }
  focus_window
  if [ "$when" = during ]; then
    # Click Close, wait for the farewell caption, and freeze the program
    # while it is early in the animation, taller than 150 pixels; what it
    # gets while frozen it handles before the animation's next steps. Its
    # size changes from then on are recorded, so that an animation played
    # to its end cannot pass for a close.
    local title= width height line spy
    # xprop -spy prints the caption now and at each change.
    exec {spy}< <(exec timeout 20 xprop -id "$window" -spy _NET_WM_NAME 2>/dev/null)
    IFS= read -r -t 5 line <&"$spy"
    xdotool mousemove --window "$window" 148 413 click 1
    while IFS= read -r -t 10 line <&"$spy"; do
      [[ $line == *'"BYE BYE!"'* ]] && { title="BYE BYE!"; break; }
    done
    kill -STOP "$app_pid"
    exec {spy}<&-
    # The window manager may still be working through the sizes the program
    # asked for before it stopped (Mutter, on a loaded machine, well behind):
    # the size it comes to rest at is where the program stopped.
    read -r width height <<<"$(settled_size)"
    if [ "$title" != "BYE BYE!" ] || [ -z "$height" ] || ((height <= 150)); then
      kill -CONT "$app_pid"
      echo "retry close $how $when: caught the animation too late (caption '$title', height '$height')"
      cleanup_app
      return 2
    fi
    xev -id "$window" -event structure -event property >"$work/xev.log" 2>&1 &
    pids+=($!)
    # xev listens once it reports a property change it asked for.
    mark 1 || echo "$wm: xev reports nothing for the window"
    # The X server tells when it hands the window manager's close to the
    # program (its RECORD extension); without that, a close that came late
    # could not be told from one the program ignored.
    if ! watch_close; then
      echo "$wm: close by $how $when the closing animation: not tried, the X server records nothing here ($(head -c 200 "$work/watch.log"))"
      undriven+=("$how during the closing animation (no RECORD extension)")
      cleanup_app
      return 0
    fi
  fi
  close_window "$how"
  if [ "$when" = during ]; then
    # The window manager passes the close on in its own time (Mutter and
    # XWayland, on a loaded machine, after more than a second): the program
    # stays frozen until the server has handed it the close, as it would
    # reach a program busy with the animation.
    wait_for 30 grep -qx close "$work/watch.log" ||
      echo "$wm: the window manager handed the frozen program no close in 30 s (it recorded: $(tr '\n' ' ' <"$work/watch.log"))"
    # What xev reports after the second mark, the program did after it went on.
    mark 2 && marked=1
    kill -CONT "$app_pid"
  fi
  status=running
  if [ "$how-$when-$session" = alt-f4-before-x11 ]; then
    # Now and then, under load, Mutter and KWin let the first Alt+F4 after a window
    # takes the focus pass by (a bare Qt window too). Not one close that
    # Mervolt ignored: the window-manager close it is sent (net-close) is
    # checked on its own. So the key goes once more, and the log says so.
    wait_end 3
    if [ "$status" = running ]; then
      echo "$wm: the first Alt+F4 had no effect in 3 s: focused and pressed again"
      focus_window && close_window "$how"
    fi
  fi
  [ "$status" != running ] || wait_end 15
  if [ "$status" = running ]; then
    verdict="still running 15 s after the close"
  elif [ "$status" != 0 ]; then
    verdict="ended with status $status"
  elif [ "$when" = during ]; then
    # Each step of the animation is one new, smaller size. The program reads
    # its connection on a thread of its own, so a step or two whose time had
    # come may run before the waiting close is handled (0 to 2 seen on a
    # loaded machine); an animation that goes on from a height above 150
    # takes 15 steps or more.
    local steps
    steps=$(steps_after_mark 2 "$width" "$height")
    if [ -z "$marked" ]; then
      verdict="xev reported no property change on the window: the animation's steps could not be counted"
    elif ((steps > 5)); then
      verdict="the animation went on for $steps steps from ${width}x$height after the program went on: the close came too late or not at all"
    fi
  fi
  echo "$wm: close by $how $when the closing animation: $verdict"
  if [ "$verdict" != ok ]; then
    echo "mervolt said: $(tail -3 "$work/app.log")"
    cleanup_app
    if [ "$status" = running ] && ! bare_closes "$how"; then
      echo "$wm: $how does not close a bare Qt window here either: the window manager cannot be driven so"
      undriven+=("$how (a bare Qt window stays open too)")
    else
      failed=1
    fi
  fi
  cleanup_app
}

# Caption, place and contents of the window as it opens on 1366x768.
open_case() {
  start_app || { echo "FAIL open: $wm did not frame the window"; failed=1; cleanup_app; return; }
  local left right top bottom x y caption verdict=() last= now
  read -r left right top bottom <<<"$extents"
  # The caption jumps between "Mervolt" and "Mervolt" pushed right by blanks.
  caption=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^[^"]*"[ ]*\(.*\)"$/\1/p')
  [ "$caption" = Mervolt ] || verdict+=("its caption is '$caption', not 'Mervolt'")
  for _ in $(seq 50); do
    now=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | tr '\n' ' ')
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.2
  done
  read -r x y <<<"$now"
  x=$((x - left)) y=$((y - top))
  [ "$x,$y" = 491,198 ] || verdict+=("its frame is at $x,$y, not at 491,198")
  # Drawn: the window's own picture is mostly the light grey of the
  # window, and the screen shows it; an opening effect may take a moment.
  local mean= differs=
  if [ "$session" = wayland ]; then
    wait_for 5 drawn "$window"
  else
    wait_for 5 both_drawn_and_shown
  fi
  ((${own_mean:-0} > 50)) || verdict+=("its own picture is dark (mean brightness ${own_mean:-unknown} of 100): not drawn")
  [ "$session" = wayland ] || ((${differing:-100} <= 1)) ||
    verdict+=("the screen shows other contents than the window drew (${differing:-?} % of its pixels differ)")
  if ((${#verdict[@]})); then
    failed=1
    local IFS=';'
    echo "$wm: opens: FAIL: ${verdict[*]}"
    [ "$session" = wayland ] || cp "$work/screen.png" "${TMPDIR:-/tmp}/mervolt-$wm-screen.png" 2>/dev/null
  else
    echo "$wm: opens: caption Mervolt, frame at 491,198, contents drawn$([ "$session" = wayland ] || echo ' and on the screen'): ok"
  fi
  cleanup_app
}

both_drawn_and_shown() { shown_as_drawn "$window" && ((own_mean > 50)); }

cleanup_app() {
  kill -CONT "$app_pid" 2>/dev/null
  local i
  # Ends the program and xev, keeps the display and the window manager.
  for ((i = ${#pids[@]} - 1; i >= desktop_pids; i--)); do stop "${pids[i]}"; done
  pids=("${pids[@]:0:desktop_pids}")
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

undriven=()
start_desktop 1366x768 || exit 1
desktop_pids=${#pids[@]}
open_case
for when in before during; do
  for how in alt-f4 net-close; do
    for attempt in 1 2 3; do
      close_case "$how" "$when"
      [ $? -eq 2 ] || break
      # Three times too late: this case was not tried, which is no pass.
      [ "$attempt" -lt 3 ] || undriven+=("$how during the closing animation (never caught early enough)")
    done
  done
done
placement_case
[ "$failed" -eq 0 ] || { echo "FAIL: $wm"; exit 1; }
if ((${#undriven[@]})); then
  IFS=';'
  echo "skipped: under $wm on this machine these could not be driven: ${undriven[*]}; the rest passed"
  exit 77
fi
echo "window manager check passed under $wm"
