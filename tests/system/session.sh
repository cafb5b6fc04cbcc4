# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks, the benchmarks and the tools that need a display or
# Wine: waiting for a condition, a private X display, a Wine prefix. Sources
# processes.sh (unless it already is): a display started here is in its pids.
#
#   wait_for SECONDS [--while PID] COMMAND...
#                      runs COMMAND every 0.1 s until it succeeds; fails when
#                      it has not after SECONDS (whole or tenths), or as soon
#                      as the process PID has ended
#   ended PID          succeeds once the process PID has ended
#   start_display SIZE [resetting]
#                      starts Xvfb at SIZE (e.g. 1024x768, 24 bits), private:
#                      no TCP, and no reset when the last client leaves
#                      unless "resetting" is given (under Wine, a program on
#                      Qt's windows platform gets no tooltip on a display
#                      that never reset: the Wine scripts ask for it); sets
#                      and exports DISPLAY once a client can connect, and
#                      display_pid. Xvfb tells its number as soon as it
#                      listens, but now and then a client that connects at
#                      once is refused ("could not connect to display"),
#                      mostly while other checks start and end displays too:
#                      that is the set-up failing, not what runs on it, so a
#                      display that does not answer within 10 s is ended and
#                      a new one started, three times at most. Fails, saying
#                      why on standard error, when none answers.
#   wine_environment   Wine quiet (WINEDEBUG), without its Mono and Gecko
#                      installers and its menu builder, which would copy
#                      Start-menu links into this machine's desktop menus
#                      (WINEDLLOVERRIDES); values already set are kept
#   wine_prefix DIR [DESKTOP_SIZE]
#                      a 64-bit Wine prefix in DIR (WINEPREFIX, WINEARCH and
#                      wine_environment exported), made when DIR holds none;
#                      with DESKTOP_SIZE (e.g. 1024x768) one virtual desktop
#                      of that size, in which Wine draws and manages every
#                      window as Windows does (no X window manager needed)

[ "$(type -t stop)" = function ] || source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

wait_for() {
  local tenths pid=
  if [[ $1 == *.* ]]; then tenths=$((10#${1%.*}0 + 10#${1#*.})); else tenths=$(($1 * 10)); fi
  shift
  if [ "$1" = --while ]; then pid=$2; shift 2; fi
  local try
  for ((try = 0; try < tenths; try++)); do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  "$@"
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# Whether a client can connect to $DISPLAY: xdotool where it is installed,
# else xprop. (Bounded: a client can hang on a display that accepts but never
# answers.)
display_answers() {
  if command -v xdotool >/dev/null; then
    timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1
  else
    timeout 5 xprop -root >/dev/null 2>&1
  fi
}

start_display() {
  local size=$1 attempt number log reset=(-noreset)
  [ "${2:-}" = resetting ] && reset=()
  number=$(mktemp) log=$(mktemp)
  for attempt in 1 2 3; do
    : >"$number"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "${reset[@]}" 3>"$number" 2>"$log" &
    display_pid=$!
    pids+=("$display_pid")
    if wait_for 5 --while "$display_pid" test -s "$number"; then
      DISPLAY=":$(cat "$number")"
      export DISPLAY
      if wait_for 10 --while "$display_pid" display_answers; then
        rm -f "$number" "$log"
        return 0
      fi
    fi
    stop "$display_pid"
    unset 'pids[-1]'
  done
  echo "no X display answered in $attempt tries: $(tail -3 "$log")" >&2
  rm -f "$number" "$log"
  display_pid=
  return 1
}

wine_environment() {
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
}

wine_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64
  wine_environment
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  if [ -n "${2:-}" ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$2" /f >/dev/null 2>&1
  fi
  wineserver -w
}
