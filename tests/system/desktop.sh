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
#   wayland_desktop SIZE WM
#                     starts WM (mutter or kwin) as a headless Wayland
#                     compositor of SIZE with XWayland, on a session bus of
#                     its own; sets DISPLAY (XWayland's), XAUTHORITY,
#                     WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS,
#                     XDG_RUNTIME_DIR and area. Fails when XWayland has no
#                     window manager within 60 s.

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
  # nothing outside $work and talks to no other desktop. KWin is a Qt
  # program: on the offscreen platform that the tests' environment names it
  # would grab no keys, and Alt+F4 would go to the window.
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb \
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

wayland_desktop() {
  local size=$1 name=$2 compositor launch
  mkdir -p "$work/home" "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  rm -f "$work/session.env" "$work/session.pid" "$work/compositor.pid"
  # What the compositor starts once it runs: the session's environment for
  # the check to use.
  launch="echo \$\$ >'$work/session.pid'; env >'$work/session.env'; exec sleep 3600"
  case "$name" in
    mutter)
      compositor=(mutter --wayland --headless --virtual-monitor "$size" --wayland-display "mervolt-$$" -- sh -c "$launch") ;;
    kwin)
      # kwin_wayland carries a file capability (cap_sys_resource); where the
      # container's bounding set lacks it, executing it fails (EPERM). A
      # copy carries none and runs the same.
      local kwin=kwin_wayland
      if ! kwin_wayland --version >/dev/null 2>&1; then
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
        kwin=$work/kwin_wayland
      fi
      compositor=("$kwin" --virtual --xwayland --no-lockscreen --width "${size%x*}" --height "${size#*x}"
        --socket "mervolt-$$" "sh -c \"$launch\"") ;;
    *) return 1 ;;
  esac
  # dbus-run-session does not end its child when it is ended: the
  # compositor's own PID is recorded, and ended first.
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory \
    DISPLAY= WAYLAND_DISPLAY= dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$@"' "$work/compositor.pid" \
    "${compositor[@]}" >"$work/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/compositor.pid" ] && break; sleep 0.1; done
  [ -s "$work/compositor.pid" ] && pids+=("$(cat "$work/compositor.pid")")
  for _ in $(seq 600); do [ -s "$work/session.env" ] && break; sleep 0.1; done
  [ -s "$work/session.env" ] || { echo "$name started no session: $(tail -3 "$work/wm.log")"; return 1; }
  # (KWin starts it detached from itself.)
  pids+=("$(cat "$work/session.pid")")
  local variable
  for variable in DISPLAY XAUTHORITY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS; do
    export "$variable=$(sed -n "s/^$variable=//p" "$work/session.env")"
  done
  export XDG_RUNTIME_DIR="$work/runtime"
  [ -n "$XAUTHORITY" ] || unset XAUTHORITY
  for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "$name: XWayland $DISPLAY has no window manager: $(tail -3 "$work/wm.log")"; return 1; }
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
  [ -n "$area" ] || area="0 0 ${size/x/ }"
}
