#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree, as the README's cpack command
# does, and checks it with Debian's package checker: any error (E:) or
# warning (W:) fails. Informational and pedantic tags are shown but pass;
# the package's own overrides (usr/share/lintian/overrides/mervolt) apply.
#
#   check-lintian.sh BUILD_DIR WORK_DIR
#
# Exits 77 (skipped) when lintian is missing.
set -uo pipefail
build=$1 work=$2
command -v lintian >/dev/null || { echo "lintian is missing: skipped"; exit 77; }

rm -rf "$work" && mkdir -p "$work"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1
fi
debs=("$work"/*.deb)
[ -f "${debs[0]}" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no .deb"; exit 1; }
deb=${debs[0]}

# Lintian warns on standard error when it runs as root; that is no finding.
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"
status=$?
cat "$work/lintian.txt"
grep -v 'running with root privileges is not recommended' "$work/lintian.err" || true
findings=$(grep -E '^[EW]: ' "$work/lintian.txt")
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: lintian (status $status) finds errors or warnings in $(basename "$deb")"
  exit 1
fi
echo "lintian: no error and no warning in $(basename "$deb")"
