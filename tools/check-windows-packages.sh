#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a Windows user downloads, made by `cpack` in a Windows build
# folder, under Wine (WINEPREFIX set, a display for the program's window):
#   - the zip holds the program, Qt's translations, the licence and the
#     read-me; the program is a 64-bit GUI program that needs no DLL beyond
#     Windows' own and answers --version;
#   - the installer's last page offers "Run Mervolt" (its NSIS script);
#   - the installer installs silently (/S) into Program Files with a
#     Start-menu link and an entry in the installed programs; the program
#     starts from that link and ends with status 0 when Windows closes it;
#     the uninstaller (/S) leaves no file, link or registry entry behind.
#   tools/check-windows-packages.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
name=mervolt-$version-windows-x64
wine_run=$(cd "$(dirname "$0")" && pwd)/wine-run.sh
source "$(dirname "$0")/../tests/system/session.sh"
fail() { echo "FAILED: $*" >&2; exit 1; }
# Waits until every process in the prefix has ended; a program left running
# would otherwise hold the check (and CI) until its time runs out.
settled() {
  timeout 120 wineserver -w ||
    fail "Wine's processes had not ended 120 s after $1: $(pgrep -af '\.exe' | cut -c1-120 | head -5 | tr '\n' ';')"
}
c_drive=$WINEPREFIX/drive_c

echo "-- the zip"
unpacked=$build/zip-check
rm -rf "$unpacked" && mkdir -p "$unpacked"
unzip -q "$build/$name.zip" -d "$unpacked"
for f in mervolt.exe README.txt LICENSE.txt translations/qtbase_de.qm; do
  [[ -f $unpacked/$name/$f ]] || fail "the zip has no $name/$f"
done
exe=$unpacked/$name/mervolt.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "mervolt.exe is not a GUI program"
grep -q '^Magic.*PE32+' <<<"$headers" || fail "mervolt.exe is not 64-bit"
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
# Windows' own libraries only: no Qt, C++ runtime, GCC or pthread DLL.
while read -r dll; do
  case $dll in
    qt6* | libstdc++* | libgcc* | libwinpthread* | mingw*) fail "mervolt.exe needs $dll" ;;
  esac
done <<<"$dlls"
echo "mervolt.exe: $(stat -c %s "$exe") bytes, needs only: $(echo $dlls)"
answer=$("$wine_run" "$exe" --version)
[[ $answer == "mervolt $version" ]] || fail "--version answered '$answer'"
settled "--version"

echo "-- the installer's script: its last page offers to start the program"
script=$(find "$build/_CPack_Packages" -path '*/NSIS/project.nsi' -print -quit)
[[ -n $script ]] || fail "cpack left no NSIS script (project.nsi)"
# NSIS labels the box with its own words and the installer's name: "&Run Mervolt".
grep -qxF '!define MUI_FINISHPAGE_RUN "$INSTDIR\.\mervolt.exe"' "$script" ||
  fail "the finish page offers no start of mervolt.exe: $(grep -n FINISHPAGE "$script" || echo none)"
grep -qF 'MUI_FINISHPAGE_RUN_TEXT' "$script" && fail "the finish page's box is not NSIS's own \"Run Mervolt\""
grep -qx '  Name "Mervolt"' "$script" || fail "the installer is not called Mervolt: $(grep -n '^ *Name ' "$script")"
finish=$(grep -n 'MUI_FINISHPAGE_RUN ' "$script" | cut -d: -f1)
page=$(grep -n 'insertmacro MUI_PAGE_FINISH' "$script" | cut -d: -f1)
[[ -n $page && $finish -lt $page ]] || fail "MUI_FINISHPAGE_RUN is not defined before the finish page"

echo "-- the installer, silently"
installer=$build/$name.exe
# (grep reads the whole output: with pipefail, a grep -q that stops early
# would fail the pipe.)
grep -q '^Magic.*PE32+' <<<"$(x86_64-w64-mingw32-objdump -p "$installer")" || fail "the installer is not 64-bit"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mervolt'
before=$build/prefix-before.txt
(cd "$c_drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort) >"$before"
wine "$installer" /S
settled "the silent install"
folder=$c_drive/Program\ Files/Mervolt
link=$c_drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Mervolt/Mervolt.lnk
[[ -f $folder/mervolt.exe ]] || fail "not installed into Program Files"
[[ -f $folder/translations/qtbase_de.qm ]] || fail "Qt's translations not installed"
[[ -f $link ]] || fail "no Start-menu link"
grep -q Mervolt <<<"$(wine reg query "$key" /v DisplayName)" || fail "no entry in the installed programs"
grep -qi 'uninstall.exe' <<<"$(wine reg query "$key" /v UninstallString)" || fail "the entry names no uninstaller"

running() { pgrep -f 'Program Files.Mervolt.mervolt.exe' >/dev/null; }
gone() { ! running; }
# Windows closing it (WM_CLOSE), asked again while its window may not be up
# yet (a busy machine): before that, nothing receives the request.
close_installed() {
  local _
  for _ in $(seq 15); do
    sleep 2
    wine taskkill /im mervolt.exe >/dev/null 2>&1 || true
    wait_for 2 gone && return 0
  done
  return 1
}

echo "-- started from its Start-menu link"
# Wine 10's start does not wait for a program started through a link (it
# ends at once, with status 3): the link must start the installed program,
# and the status with which it ends is taken below, from the program
# started directly.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Mervolt\Mervolt.lnk' &
starter=$!
wait_for 20 running || fail "the link started no mervolt.exe"
close_installed || fail "mervolt.exe, started from its link, was still running 60 s after Windows first asked it to close"
wait "$starter" || true
settled "closing mervolt.exe"

echo "-- the installed program ends with status 0 when Windows closes it"
wine start /wait 'C:\Program Files\Mervolt\mervolt.exe' &
starter=$!
wait_for 20 running || fail "start /wait started no mervolt.exe"
close_installed || fail "mervolt.exe was still running 60 s after Windows first asked it to close"
wait_for 10 ended "$starter" || fail "start /wait had not ended 10 s after mervolt.exe"
status=0
wait "$starter" || status=$?
[[ $status == 0 ]] || fail "mervolt.exe ended with status $status when closed"
settled "closing mervolt.exe"

echo "-- uninstalled silently"
wine "C:\\Program Files\\Mervolt\\Uninstall.exe" /S
settled "the silent uninstall"
sleep 1
settled "the silent uninstall"
[[ ! -e $folder ]] || fail "files left: $(cd "$folder" && find . | head)"
[[ ! -e $(dirname "$link") ]] || fail "the Start-menu folder is left"
if wine reg query "$key" >/dev/null 2>&1; then fail "the installed-programs entry is left"; fi
settled "the registry queries"   # the registry files are written when the server ends
after=$build/prefix-after.txt
(cd "$c_drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort) >"$after"
diff "$before" "$after" || fail "the uninstall left files that were not there before"
if grep -il mervolt "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg; then
  grep -i mervolt "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg | head
  fail "registry entries naming Mervolt are left"
fi
echo "packages: all checks passed"
