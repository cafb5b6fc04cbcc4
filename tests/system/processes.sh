# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the system checks: ending the processes a check started.

stop() {  # PID: end a process of ours, by force after 5 s
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
