#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs some of the window tests on X11 (Qt's xcb platform) rather than
# offscreen: on a private X display under IceWM, which activates the test's
# window as a desktop does. For what the offscreen platform lacks, such as
# X11's selection, which a middle click pastes.
#
#   x11_tests.sh PATH_TO_TEST_PROGRAM GTEST_FILTER
#
# Exits 77 (skipped) when Xvfb, icewm or xprop is missing.
set -uo pipefail
tests=${1:?usage: x11_tests.sh PATH_TO_TEST_PROGRAM GTEST_FILTER}
filter=${2:?usage: x11_tests.sh PATH_TO_TEST_PROGRAM GTEST_FILTER}
for tool in Xvfb icewm xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../system/processes.sh"
source "$here/../system/desktop.sh"
trap 'cleanup; rm -rf "$work"' EXIT

# IceWM now and then cannot open a display that has only just started: try
# a new display before giving up.
for attempt in 1 2 3; do
  desktop 1366x768 icewm && break
  cleanup
  [ "$attempt" -lt 3 ] || { echo "FAIL: no desktop to test on"; exit 1; }
done
HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$tests" --gtest_filter="$filter"
