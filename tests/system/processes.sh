# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced through session.sh (whose wait_for it uses): ending the processes a
# script started. A script adds the PID of each process it starts to the pids
# array; cleanup ends them all, the last started first.

pids=()

stop() {  # PID: end a process of ours, by force after 5 s (succeeds, also under set -e)
  kill "$1" 2>/dev/null || return 0
  wait_for 5 ended "$1" || kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {  # end every process in pids, newest first
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  pids=()
}
