# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the system checks: ending the processes a check started. A check
# adds the PID of each process it starts to the pids array; cleanup ends them
# all, the last started first.

pids=()

stop() {  # PID: end a process of ours, by force after 5 s (succeeds, also under set -e)
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {  # end every process in pids, newest first
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  pids=()
}
