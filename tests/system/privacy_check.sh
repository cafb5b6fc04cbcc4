#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs mervolt under strace through a short session on a private X display and
# checks that it writes no file, opens no internet socket and leaves no
# process behind.
#
#   privacy_check.sh PATH_TO_MERVOLT [no-session-bus|session-bus]
#
#   no-session-bus  (the default) DBUS_SESSION_BUS_ADDRESS unset: the program
#                   must not start a bus of its own (dbus-launch --autolaunch
#                   writes under ~/.dbus and leaves a dbus-daemon running);
#   session-bus     a private session bus (dbus-daemon) is set, as on a
#                   desktop; it runs outside the trace.
#
# The session, driven with xdotool through the keyboard (focus starts in the
# memory-time field; its tab order runs field, memory type, "=" … Close):
#   1. type 6, Tab Tab Space: a calculation;
#   2. Shift+Tab twice back to the field, type x (replacing the 6), Tab Tab
#      Space: the error report opens as a second window; Return closes it;
#   3. Shift+Tab three times, wrapping round to Close, Space: the program
#      plays its closing animation and must end with status 0.
# Then every open/openat/openat2/creat/socket/connect call of every thread
# and child is checked:
#   - no file opened for writing (write-only, read-write, create, truncate,
#     append, creat) except /dev/null, the GPU's device nodes and the
#     toolkit's caches and runtime folder: fontconfig's caches and
#     $XDG_RUNTIME_DIR (or Qt's /tmp/runtime-<user> fallback);
#   - no AF_INET or AF_INET6 socket, no connect to such an address. Local
#     sockets (the X display, the session bus, nscd) are fine.
# The program runs with a fresh, empty home folder, which must hold no file
# afterwards except fontconfig's cache. Once it has ended, no process that
# it started may be left: every process carrying the run's mark in its
# environment is one it started.
#
# Exits 77 (skipped) when strace, Xvfb, xdotool (or, with a session bus,
# dbus-daemon) is missing.
set -uo pipefail
app=${1:?usage: privacy_check.sh PATH_TO_MERVOLT [no-session-bus|session-bus]}
bus=${2:-no-session-bus}
case "$bus" in no-session-bus | session-bus) ;; *) echo "unknown case: $bus"; exit 2 ;; esac
tools=(strace Xvfb xdotool)
[ "$bus" = session-bus ] && tools+=(dbus-daemon)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
tracer= app_pid= bus_pid=
mark="MERVOLT_PRIVACY_RUN=$$-$RANDOM$RANDOM"
# The processes, other than the program, that carry the run's mark.
marked() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$app_pid" ] && continue
    { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$mark" && echo "$pid"
  done
}
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
finish() {
  # strace blocks fatal signals while its program runs: end the program first.
  [ -n "$app_pid" ] && stop "$app_pid"
  for pid in $(marked); do stop "$pid"; done
  [ -n "$tracer" ] && stop "$tracer"
  [ -n "$bus_pid" ] && stop "$bus_pid"
  cleanup
  rm -rf "$work"
}
trap finish EXIT
die() {
  echo "FAIL: $*"
  if [ -s "$work/app.out" ]; then echo "--- program output:"; cat "$work/app.out"; fi
  exit 1
}

start_display 1024x768 2>"$work/display.log" || die "$(cat "$work/display.log")"

mkdir -m 700 "$work/home" "$work/runtime"
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS

if [ "$bus" = session-bus ]; then
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
  bus_pid=$!
  wait_for 5 test -s "$work/bus" || die "the session bus did not start: $(cat "$work/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  echo "- a session bus at $DBUS_SESSION_BUS_ADDRESS"
else
  echo "- no session bus"
fi

# The shell tells its pid, which the program keeps through exec, on a pipe
# opened outside the trace.
strace -f -qq -o "$work/trace" -e trace=open,openat,openat2,creat,socket,connect -E "$mark" \
  sh -c 'echo $$ >&3; exec 3>&-; exec "$0"' "$app" 3>"$work/pid" >"$work/app.out" 2>&1 &
tracer=$!
wait_for 5 test -s "$work/pid"
app_pid=$(cat "$work/pid")
[ -n "$app_pid" ] || die "the program did not start"

windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null; }
shown() { [ "$(windows | wc -l)" -eq "$1" ]; }
wait_for_windows() {  # COUNT: wait up to 20 s until the program shows COUNT windows
  wait_for 20 --while "$app_pid" shown "$1" && return 0
  ended "$app_pid" && die "the program ended early"
  die "expected $1 visible window(s) of the program, found $(windows | wc -l)"
}
# Every xdotool call is bounded: --sync waits for ever when the X server never
# reports what it waits for.
xdo() { timeout 10 xdotool "$@" || die "xdotool $* failed or timed out"; }
keys() { xdo key --delay 40 "$@"; }

wait_for_windows 1
main=$(windows)
echo "- window $main shown; a calculation"
xdo windowfocus --sync "$main"
xdo type --delay 40 6
keys Tab Tab space

echo "- a bad value and its report"
keys shift+Tab shift+Tab
xdo type --delay 40 x
keys Tab Tab space
wait_for_windows 2
report=$(windows | grep -vx "$main" | head -n1)
xdo windowfocus --sync "$report"
keys Return
wait_for_windows 1

echo "- Close"
xdo windowfocus --sync "$main"
keys shift+Tab shift+Tab shift+Tab space
wait_for 20 ended "$app_pid" || die "the program did not end within 20 s of Close"
app_pid=
# strace ends with the last process it traces: one the program left behind
# keeps it running.
wait_for 5 ended "$tracer"
left=$(marked)
if [ -n "$left" ]; then
  for pid in $left; do
    echo "left behind: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  die "the program left processes running after its end"
fi
wait "$tracer"
status=$?
tracer=
[ "$status" -eq 0 ] || die "the program ended with status $status"

# --- what the trace shows
grep -q 'connect(.*sa_family=AF_UNIX' "$work/trace" ||
  die "the trace holds no connection to the display: strace traced nothing?"

violations=$(awk -v home="$HOME" -v runtime="$XDG_RUNTIME_DIR" '
  function allowed(path) {
    return path == "/dev/null" || index(path, "/dev/dri/") == 1 ||
           index(path, home "/.cache/fontconfig/") == 1 ||
           index(path, "/var/cache/fontconfig/") == 1 ||
           index(path, runtime "/") == 1 || path ~ /^\/tmp\/runtime-[^\/]+\//
  }
  / (open|openat|openat2|creat)\(/ {
    writing = ($0 ~ / creat\(/) || ($0 ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND/)
    if (writing && match($0, /"([^"\\]|\\.)*"/)) {
      path = substr($0, RSTART + 1, RLENGTH - 2)
      if (!allowed(path)) print "file opened for writing: " $0
    }
  }
  / socket\((AF_INET|AF_INET6|PF_INET|PF_INET6),/ { print "internet socket: " $0 }
  / connect\(.*sa_family=AF_INET6?[,}]/ { print "internet connection: " $0 }
' "$work/trace")
leftovers=$(cd "$HOME" && find . -type f ! -path './.cache/fontconfig/*')
[ -z "$leftovers" ] || violations+=$'\n'"files left in the home folder: $leftovers"

if [ -n "$violations" ]; then
  echo "$violations"
  die "the program wrote files or used the network"
fi
echo "privacy check passed ($bus): $(grep -c ' open\(at2\?\)\?(\| creat(' "$work/trace") opens and" \
  "$(grep -c ' socket(' "$work/trace") sockets traced, none writing a file or reaching the internet"
