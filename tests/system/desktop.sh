# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the system checks: a private X display with a real window
# manager on it. Needs $work (a scratch folder); sources session.sh (and with
# it processes.sh, whose pids hold what is started here).
#
#   desktop SIZE WM   starts Xvfb at SIZE (e.g. 1366x768) and WM on it (icewm,
#                     metacity, openbox, xfwm4, mutter or kwin); sets DISPLAY and area (the
#                     work area as "X Y W H"). Fails when no display answers
#                     (start_display), or the window manager ends or
#                     publishes no work area within 30 s.
#   wm_command WM     prints how WM is started
#   framed PID        sets window (the first visible window of the process
#                     PID) and extents ("left right top bottom" of its
#                     frame); succeeds once the window manager has framed it
#   wayland_desktop SIZE WM
#                     starts WM (mutter or kwin) as a headless Wayland
#                     compositor of SIZE with XWayland, on a session bus of
#                     its own; sets DISPLAY (XWayland's), XAUTHORITY,
#                     WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS,
#                     XDG_RUNTIME_DIR and area. Fails when XWayland has no
#                     window manager within 60 s.

[ "$(type -t start_display)" = function ] || source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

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

# Whether a window manager names itself on $DISPLAY's root window.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Sets area to the work area the window manager publishes, as "X Y W H".
read_area() {
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
}

# WM SIZE: sets area once WM runs and publishes the work area.
work_area() {
  wm_running || return 1
  read_area
  # KWin publishes no work area on X11; without a panel it is the screen.
  [ "$1" = kwin ] && area="0 0 ${2/x/ }"
  [ -n "$area" ]
}

framed() {
  window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1)
  extents=
  [ -n "$window" ] && extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ]
}

# The key binding service of KWin 6 (Debian 13), if installed: KWin takes
# its keys, Alt+F4 among them, from it, and D-Bus does not start it on demand
# (KWin 5 on Debian 12 has it started by D-Bus).
kglobalacceld_program() {
  local program
  for program in /usr/lib/*/libexec/kglobalacceld; do
    [ -x "$program" ] && { echo "$program"; return 0; }
  done
  return 1
}

desktop() {
  local size=$1 name=$2 wm command service
  start_display "$size" 2>&1 || return 1
  mkdir -p "$work/home" "$work/config"
  read -r -a command <<<"$(wm_command "$name")"
  # KWin registers its keys as it starts, with a service that is already
  # on its bus: the service is started first, on the same bus.
  if [ "$name" = kwin ] && service=$(kglobalacceld_program); then
    command=(dbus-run-session -- sh -c \
      '"$0" & gdbus wait --session --timeout 10 org.kde.kglobalaccel && exec kwin_x11 --replace' "$service")
  fi
  # No session bus and settings in memory: the window manager writes
  # nothing outside $work and talks to no other desktop. KWin is a Qt
  # program: on the offscreen platform that the tests' environment names it
  # would grab no keys, and Alt+F4 would go to the window.
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: "${command[@]}" >"$work/wm.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  area=
  wait_for 30 --while "$wm" work_area "$name" "$size" && return 0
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
  wait_for 10 test -s "$work/compositor.pid" && pids+=("$(cat "$work/compositor.pid")")
  wait_for 60 test -s "$work/session.env" || { echo "$name started no session: $(tail -3 "$work/wm.log")"; return 1; }
  # (KWin starts it detached from itself.)
  pids+=("$(cat "$work/session.pid")")
  local variable
  for variable in DISPLAY XAUTHORITY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS; do
    export "$variable=$(sed -n "s/^$variable=//p" "$work/session.env")"
  done
  export XDG_RUNTIME_DIR="$work/runtime"
  [ -n "$XAUTHORITY" ] || unset XAUTHORITY
  wait_for 60 wm_running ||
    { echo "$name: XWayland $DISPLAY has no window manager: $(tail -3 "$work/wm.log")"; return 1; }
  read_area
  [ -n "$area" ] || area="0 0 ${size/x/ }"
}
