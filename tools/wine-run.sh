#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine as ctest, test discovery and the scripts
# start it (the emulator of cmake/x86_64-w64-mingw32.cmake):
#   - Wine hands no variable beginning with QT_ to Windows programs; each is
#     passed as WINEQT_…, which Wine turns back into QT_…. MERVOLT_WINE_PLATFORM
#     overrides QT_QPA_PLATFORM (the window tests on the windows platform).
#   - Windows programs end their lines with CR LF; standard output is passed
#     on with LF, as the test tools here read it. The exit status stays.
#   - Wine's own messages are off, and so are its Mono and Gecko installers
#     and its menu builder (which would copy Start-menu links into this
#     machine's desktop menus).
set -uo pipefail
while IFS='=' read -r name value; do
  [[ $name == QT_* ]] && export "WINE$name=$value"
done < <(env | grep '^QT_' || true)
if [[ -n ${MERVOLT_WINE_PLATFORM:-} ]]; then
  export WINEQT_QPA_PLATFORM=$MERVOLT_WINE_PLATFORM
fi
source "$(dirname "${BASH_SOURCE[0]}")/../tests/system/session.sh"
wine_environment
wine "$@" | tr -d '\r'
exit "${PIPESTATUS[0]}"
