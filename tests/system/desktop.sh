# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the system checks: a private X display with a real window
# manager on it. Needs $work (a scratch folder) and the pids array and stop()
# of processes.sh.
#
#   desktop SIZE WM   starts Xvfb at SIZE (e.g. 1366x768) and WM on it (icewm,
#                     metacity, openbox, xfwm4, mutter or kwin); sets DISPLAY and area (the
#                     work area as "X Y W H"). Fails when the display does not
#                     answer within 10 s, or the window manager ends or
#                     publishes no work area within 30 s.
#   wm_command WM     prints how WM is started

wm_command() {
  case "$1" in
    icewm) echo icewm ;;
    metacity) echo metacity --sm-disable ;;
    openbox) echo openbox --sm-disable ;;
    xfwm4) echo dbus-run-session -- xfwm4 --compositor=off --sm-client-disable ;;
    mutter) echo mutter --x11 --replace --sm-disable ;;
    kwin) echo dbus-run-session -- kwin_x11 --replace ;;
    *) return 1 ;;
  esac
}

desktop() {
  local size=$1 name=$2 wm
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(tail -3 "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  xprop -root >/dev/null 2>&1 || { echo "display $DISPLAY does not answer"; return 1; }
  mkdir -p "$work/home" "$work/config"
  # No session bus and settings in memory: the window manager writes
  # nothing outside $work and talks to no other desktop.
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=memory \
    DBUS_SESSION_BUS_ADDRESS=disabled: $(wm_command "$name") >"$work/wm.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  area=
  for _ in $(seq 300); do
    # A window manager is running once it names itself on the root window
    # and publishes the work area.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
      # KWin publishes no work area on X11; without a panel it is the screen.
      [ "$name" = kwin ] && area="0 0 ${size/x/ }"
      [ -n "$area" ] && return 0
    fi
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "$name published no work area on $DISPLAY: $(tail -3 "$work/wm.log")"
  return 1
}
