#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders a manual page as man does on an 80-column terminal, with groff's
# warnings on: any warning, or an empty page, fails.
#
#   check-manual-page.sh PAGE
#
# Exits 77 (skipped) when man is missing.
set -uo pipefail
page=$1
command -v man >/dev/null || { echo "man is missing: skipped"; exit 77; }

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
status=$?
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; echo "FAIL: man warns about $page"; exit 1; }
[ "$status" -eq 0 ] || { echo "FAIL: man ends with status $status"; exit 1; }
grep -q '^NAME' <<<"$text" || { echo "FAIL: $page renders no NAME section"; exit 1; }
echo "$page renders without warnings: $(wc -l <<<"$text") lines"
