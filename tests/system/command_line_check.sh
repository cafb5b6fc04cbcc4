#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line as a terminal or a script meets it, with no display at all
# (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM):
#   - --help, -h, --version and -v answer on standard output with status 0
#     and nothing on standard error;
#   - an unknown option, a Qt option without its value and an argument get a
#     message on standard error that names them, nothing on standard output,
#     and status 2;
#   - Qt's own options, in each of the forms Qt takes, pass to Qt untouched:
#     with a platform that does not exist, Qt itself reports that platform.
#
#   command_line_check.sh PATH_TO_MERVOLT VERSION
set -uo pipefail
app=${1:?usage: command_line_check.sh PATH_TO_MERVOLT VERSION}
version=${2:?usage: command_line_check.sh PATH_TO_MERVOLT VERSION}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
ulimit -c 0  # Qt aborts without a platform: no core files

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: mervolt $*"; failures=$((failures + 1)); }

# run ARG…: runs the program (bounded: a window would wait for ever) and sets
# status, out and err.
run() {
  # (The braces keep the shell's own "Aborted" notice out of the log.)
  { timeout 20 "$app" "$@" >"$work/out" 2>"$work/err"; status=$?; } 2>/dev/null
  out=$(cat "$work/out") err=$(cat "$work/err")
}

for option in --version -v; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option: status $status"
  [ "$out" = "mervolt $version" ] || fail "$option printed '$out', expected 'mervolt $version'"
  [ -z "$err" ] || fail "$option wrote on standard error: $err"
done

for option in --help -h; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option: status $status"
  [ -z "$err" ] || fail "$option wrote on standard error: $err"
  for expected in 'Usage: mervolt [options]' '-h, --help' '-v, --version' '-platform' 'mervolt(1)'; do
    grep -qF -- "$expected" <<<"$out" || fail "$option: the usage text lacks '$expected'"
  done
done

# ARGUMENTS (one word, split at blanks) | what the message must name
while IFS='|' read -r arguments named; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 2 ] || fail "$arguments: status $status, expected 2"
  [ -z "$out" ] || fail "$arguments wrote on standard output: $out"
  grep -q "^mervolt: .*$named" <<<"$err" || fail "$arguments: the message does not name $named: $err"
  grep -qF "Try 'mervolt --help'" <<<"$err" || fail "$arguments: the message does not point to --help: $err"
done <<'CASES'
--colour|'--colour'
-x|'-x'
--version=2|'--version'
--help --frobnicate=1|'--frobnicate=1'
-platform|'-platform'
-style|'-style'
6|'6'
-- --version|'--version'
CASES

# Qt's options before a platform that does not exist: Qt, not mervolt,
# reports that platform, so every option before it reached Qt.
missing=mervolt-no-such-platform
while read -r arguments; do
  # shellcheck disable=SC2086
  run $arguments -platform "$missing"
  [ "$status" -ne 0 ] || fail "$arguments -platform $missing: status 0"
  grep -q '^mervolt:' <<<"$err" && fail "$arguments refused: $err"
  grep -qF "platform plugin \"$missing\"" <<<"$err" ||
    fail "$arguments -platform $missing: Qt did not report the platform: $err"
done <<'CASES'
-style Fusion -reverse
-style=Fusion --reverse
-qwindowtitle Mervolt -qwindowgeometry 491x198+0+0
--platformtheme gtk3 -widgetcount
-display :99 -name mervolt -nograb
CASES
run --platform "$missing"
grep -qF "platform plugin \"$missing\"" <<<"$err" || fail "--platform $missing did not reach Qt: $err"

if ((failures)); then exit 1; fi
echo "command line ok: --help, --version, wrong options and Qt's options without a display"
