#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build and its tests under Wine (tools/test.sh windows):
#   1. a static Qt for Windows (tools/build-qt-windows.sh; cached, reused)
#   2. mervolt.exe and the tests, cross-built in build-windows/
#   3. every test under Wine on Qt's offscreen platform (ctest)
#   4. the window tests again on the windows platform, on Xvfb, then the
#      window at 125 %, 150 %, 175 % and 200 % (Wine's LogPixels), and --help
#   5. what a screen reader reads: our UI Automation client against the
#      running mervolt.exe (tests/windows/uia); a step that Wine's
#      UI Automation cannot do is reported as not available, with the call
#      that failed, and does not fail the run
#   6. the German regional settings (LC_ALL=de_DE.UTF-8 under Wine)
#   7. 100,000 random cases of the number engine, Windows against this machine
#   8. the zip and the NSIS installer; the installer installed silently,
#      the program started from its Start-menu link, and uninstalled silently
#      with nothing left behind
# Needs the packages of tools/deps.sh windows and test (the native cases come
# from build-test/, made here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source tests/system/session.sh
build=build-windows
jobs=$(nproc)
started=$(date +%s)
step() { echo "== windows: $* ($(($(date +%s) - started)) s)"; }

step "Qt for Windows"
qt=$(bash tools/build-qt-windows.sh | tail -n 1)

step "this machine's number engine, for the comparison"
if [[ ! -x build-test/tests/backends/backend_cases ]]; then
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVOLT_WERROR=ON >/dev/null
  cmake --build build-test -j "$jobs" --target backend_cases compare_backends
fi

# Wine's desktop lives on a private X display, also where Qt draws offscreen;
# wide enough for the 1366x768 desktop of the display-scale step.
trap 'WINEPREFIX=$repo/$build/wine wineserver -k 2>/dev/null || true; cleanup' EXIT  # (set -e holds in the trap too)
start_display 1400x1024 resetting
# A Wine prefix of the build's own, with one virtual desktop.
[[ -f $build/wine/system.reg ]] || step "a Wine prefix"
wine_prefix "$repo/$build/wine" 1024x768

step "cross-build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
  -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DMERVOLT_WERROR=ON -DMERVOLT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
wineserver -w

# Qt's offscreen platform on Windows reads its fonts from one folder.
fonts=$build/fonts
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/crosextra/Carlito-*.ttf /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$fonts/"
export QT_QPA_FONTDIR=$repo/$fonts

step "the tests under Wine, offscreen"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
wineserver -w

step "the window tests on the windows platform (Xvfb)"
# One window at a time: they share the desktop and its focus.
MERVOLT_WINE_PLATFORM=windows ctest --test-dir "$build" --output-on-failure -L window -LE slow -j 1
wineserver -w

step "the display scales Windows offers (Wine's LogPixels)"
# 125 % and 150 % on the prefix's 1024x768 desktop, where the window fits;
# 175 % and 200 % on a 1366x768 one, where it cannot and opens at 150 %.
# Wine takes the dpi and the desktop's size when it starts.
at_scale() {
  local dpi=$1 desktop=$2 shown=$3
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f >/dev/null 2>&1
  wineserver -w
  echo "-- $((dpi * 100 / 96)) % on $desktop"
  MERVOLT_WINE_PLATFORM=windows MERVOLT_DISPLAY_SCALE=$(awk "BEGIN { print $dpi / 96 }") MERVOLT_SHOWN_SCALE=$shown \
    tools/wine-run.sh "$build/tests/windows/windows_tests.exe" --gtest_filter='DisplayScale*'
}
scaled=0
at_scale 120 1024x768 1.25 && at_scale 144 1024x768 1.5 && at_scale 168 1366x768 1.5 &&
  at_scale 192 1366x768 1.5 || scaled=$?
at_scale 96 1024x768 1 >/dev/null
wineserver -w
((scaled == 0))

step "--help names the files beside the program"
help=$(tools/wine-run.sh "$build/app/mervolt.exe" --help)
grep -q 'README.txt beside mervolt.exe' <<<"$help" && ! grep -q 'mervolt(1)' <<<"$help" ||
  { echo "mervolt.exe --help says: $help"; exit 1; }

step "what a screen reader reads: UI Automation ($(wine --version))"
uia=$build/tests/windows/uia
if [[ -x $uia/uia_client.exe ]]; then
  # From Qt 6.8 on the window says each result in a UIA notification.
  qt_version=$(sed -n 's/^set(PACKAGE_VERSION "\([0-9.]*\)")$/\1/p' "$qt"/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake)
  notification=()
  if printf '6.8\n%s\n' "$qt_version" | sort -V -C; then notification=(--notification); fi
  status=0
  tools/wine-run.sh "$uia/uia_client.exe" "${notification[@]}" "$repo/$build/app/mervolt.exe" || status=$?
  case $status in
    0) ;;
    2) echo "== windows: UI Automation: the steps marked N/A above are not available under $(wine --version)" ;;
    *) exit "$status" ;;
  esac
else
  echo "N/A   UI Automation client: not built: $(cat "$uia/uia_client.unavailable" 2>/dev/null || echo 'unknown reason')"
fi
wineserver -w

step "the German regional settings"
if ! locale -a | grep -qix 'de_DE.utf8'; then localedef -i de_DE -c -f UTF-8 de_DE.UTF-8; fi
LC_ALL=de_DE.UTF-8 MERVOLT_EXPECTED_SEPARATOR=, MERVOLT_WINE_PLATFORM=windows \
  tools/wine-run.sh "$build/tests/windows/windows_tests.exe" --gtest_filter='SystemLocale*'
wineserver -w

step "100,000 random cases, Windows against this machine"
build-test/tests/backends/compare_backends \
  -- build-test/tests/backends/backend_cases \
  -- tools/wine-run.sh "$build/tests/backends/backend_cases.exe"
wineserver -w

step "the zip and the installer"
(cd "$build" && cpack >/dev/null)
version=$(sed -n 's/^project(mervolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bash tools/check-windows-packages.sh "$build" "$version"

step "done"
