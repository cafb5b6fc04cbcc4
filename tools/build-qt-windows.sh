#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt for 64-bit Windows (MinGW-w64, POSIX threads) from
# Debian's own qt6-base source, of the same version as this machine's Qt
# tools (moc, rcc and uic come from the host). Only what Mervolt uses:
# Core, Gui, Widgets, Test, the windows and offscreen platforms and the
# Windows styles; every widget, image format and text format the window
# never shows is switched off, which keeps mervolt.exe small and the build
# short. The result is cached outside the tree and reused when present:
#
#   tools/build-qt-windows.sh          prints the Qt prefix on its last line
#
#   MERVOLT_QT_CACHE   cache folder (default /var/cache/mervolt)
#   MERVOLT_QT_PREFIX  a Qt for Windows already built elsewhere: used as it is
#   JOBS               parallel compile jobs (default: the number of cores)
#
# Needs g++-mingw-w64-x86-64-posix, cmake, ninja-build, qt6-base-dev and
# curl or apt-get's deb-src (tools/deps.sh windows).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [[ -n ${MERVOLT_QT_PREFIX:-} ]]; then
  [[ -f $MERVOLT_QT_PREFIX/lib/cmake/Qt6/Qt6Config.cmake ]] ||
    { echo "MERVOLT_QT_PREFIX=$MERVOLT_QT_PREFIX holds no Qt" >&2; exit 1; }
  echo "Qt for Windows: using $MERVOLT_QT_PREFIX" >&2
  echo "$MERVOLT_QT_PREFIX"
  exit 0
fi

cache=${MERVOLT_QT_CACHE:-/var/cache/mervolt}
# Debian's version of the host's Qt, e.g. 6.4.2+dfsg-10: the source must match
# the host tools exactly. (Debian 13 names the library package libqt6core6t64.)
deb_version=$(dpkg-query -W -f='${db:Status-Abbrev} ${source:Version}\n' 'libqt6core6*' 2>/dev/null |
  awk '$1 == "ii" { print $2; exit }')
[[ -n $deb_version ]] || { echo "Qt's core library is not installed (qt6-base-dev)" >&2; exit 1; }
qt_version=${deb_version%%+*}
qt_version=${qt_version%%-*}
upstream=${deb_version%-*}
# Part of the cache key: a change to this script's configuration builds anew.
config_id=$(sed -n '/^# -- configuration/,/^# -- end/p' "$0" | sha256sum | cut -c1-8)
prefix=$cache/qt-$qt_version-mingw64-$config_id

if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake && -f $prefix/.complete ]]; then
  echo "Qt $qt_version for Windows: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
mkdir -p "$cache/src"
tarball=$cache/src/qt6-base_$upstream.orig.tar.xz
if [[ ! -f $tarball ]]; then
  url=http://deb.debian.org/debian/pool/main/q/qt6-base/qt6-base_$upstream.orig.tar.xz
  echo "fetching $url" >&2
  curl -fsSL -o "$tarball.part" "$url"
  mv "$tarball.part" "$tarball"
fi
src=$cache/src/qtbase-$qt_version
if [[ ! -f $src/CMakeLists.txt ]]; then
  rm -rf "$src" "$src.part" && mkdir "$src.part"
  tar -xf "$tarball" -C "$src.part" --strip-components=1
  mv "$src.part" "$src"
fi

# Qt 6.4 does not build with QToolBar switched off: the file that keeps its
# removed functions includes qtoolbar.h unguarded (later Qt guards it).
removed_api=$src/src/widgets/compat/removed_api.cpp
if [[ -f $removed_api ]] && ! grep -q '^#if QT_CONFIG(toolbar)' "$removed_api"; then
  sed -i -e 's|^#include "qtoolbar.h"$|#if QT_CONFIG(toolbar)\n#include "qtoolbar.h"|' \
    -e 's|^#include "qmenubar.h"$|#endif // QT_CONFIG(toolbar)\n\n#include "qmenubar.h"|' "$removed_api"
fi

# Its Windows Vista style, the native look, includes the input dialog and
# draws tool bars unguarded; guarded here like the rest of that file. (Qt 6.4
# keeps it in windowsvista/, Qt 6.8 in modernwindows/.)
for vista in "$src"/src/plugins/styles/{windowsvista,modernwindows}; do
  if [[ -f $vista/qwindowsvistastyle_p_p.h ]] && ! grep -q '^#if QT_CONFIG(inputdialog)' "$vista/qwindowsvistastyle_p_p.h"; then
    sed -i 's|^#include <qinputdialog.h>$|#if QT_CONFIG(inputdialog)\n#include <qinputdialog.h>\n#endif|' \
      "$vista/qwindowsvistastyle_p_p.h"
    sed -i '/^    case CE_ToolBar:$/,/^#if QT_CONFIG(dockwidget)$/ {
        s|^    case CE_ToolBar:$|#if QT_CONFIG(toolbar)\n    case CE_ToolBar:|
        s|^#if QT_CONFIG(dockwidget)$|#endif // QT_CONFIG(toolbar)\n#if QT_CONFIG(dockwidget)|
      }' "$vista/qwindowsvistastyle.cpp"
  fi
done

build=$cache/build-qt-$qt_version-mingw64-$config_id
jobs=${JOBS:-$(nproc)}

# -- configuration
# Modules: Core, Gui, Widgets, Test. Tablet input is off: Debian's source
# leaves out the wintab header (its licence is not free), and a calculator
# needs no pen pressure (a pen still acts as the mouse). No built-in MIME
# database: nothing here asks a file's type, and it is a third of a megabyte.
# Direct2D stays on: without it the windows platform's DirectWrite font
# database does not link.
features_off=(
  sql network dbus printsupport concurrent xml opengl vulkan
  tabletevent systemtrayicon pdf movie textmarkdownreader textmarkdownwriter textodfwriter
  gif ico jpeg
  mimetype_database
  style_fusion style_stylesheet
  graphicsview mdiarea dockwidget mainwindow toolbar calendarwidget datetimeedit
  fontcombobox filedialog fontdialog colordialog inputdialog errormessage progressdialog
  wizard keysequenceedit undoview columnview textbrowser splashscreen lcdnumber dial
  syntaxhighlighter commandlinkbutton treewidget tablewidget datawidgetmapper
  fscompleter filesystemmodel
  pkg_config icu system_zlib system_png system_freetype system_harfbuzz system_pcre2
  system_doubleconversion
)
features_on=(
  testlib widgets gui static_runtime optimize_size gc_binaries
  style_windows style_windowsvista messagebox combobox lineedit pushbutton groupbox label
  tooltip contextmenu menu validator accessibility freetype harfbuzz png
  direct2d directwrite
)
# OpenGL in no form, also not the dynamic one that the windows platform
# would otherwise load at run time (as configure's -no-opengl).
options=(-DINPUT_opengl=no)
# -- end

args=("${options[@]}")
for f in "${features_off[@]}"; do args+=("-DFEATURE_$f=OFF"); done
for f in "${features_on[@]}"; do args+=("-DFEATURE_$f=ON"); done

echo "building Qt $qt_version for x86_64-w64-mingw32 in $build (log there), $jobs jobs" >&2
rm -rf "$prefix"   # (a build folder left by a broken run is resumed)
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DQT_GENERATE_SBOM=OFF \
  "${args[@]}" >"$build.configure.log" 2>&1 || { tail -50 "$build.configure.log" >&2; exit 1; }
grep -E 'Qt Widgets|Qt Gui|Windows|Style|Tablet' "$build/config.summary" >&2 || true
cmake --build "$build" -j "$jobs" >&2
cmake --install "$build" >/dev/null
touch "$prefix/.complete"
rm -rf "$build"
end=$(date +%s)
echo "Qt $qt_version for Windows built in $(((end - start) / 60)) min $(((end - start) % 60)) s: $prefix" >&2
echo "$prefix"
