#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt for 64-bit Windows (MinGW-w64, POSIX threads) from
# Debian's own qt6-base source package (the upstream tarball with Debian's
# patches, its security fixes among them), of the same version as this
# machine's Qt tools (moc, rcc and uic come from the host), with this
# program's own patches in tools/qt-windows-patches/MAJOR.MINOR/. Only what Mervolt uses:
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
# dpkg-dev (tools/deps.sh windows).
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
read -r source_package deb_version < <(dpkg-query -W \
  -f='${db:Status-Abbrev} ${source:Package} ${source:Version}\n' 'libqt6core6*' 2>/dev/null |
  awk '$1 == "ii" { print $2, $3; exit }') || true
[[ -n ${deb_version:-} ]] || { echo "Qt's core library is not installed (qt6-base-dev)" >&2; exit 1; }
qt_version=${deb_version#*:}
qt_version=${qt_version%%+*}
qt_version=${qt_version%%-*}
# This program's own changes to Qt's source, for this Qt's minor version.
patch_dir=$repo/tools/qt-windows-patches/${qt_version%.*}
[[ -d $patch_dir ]] || { echo "no $patch_dir for Qt $qt_version: make one (it may be empty)" >&2; exit 1; }
patches=()
for p in "$patch_dir"/*.patch; do [[ -f $p ]] && patches+=("$p"); done
# Build options for this minor version only, beside its patches (one per
# line; # starts a comment).
version_options=()
if [[ -f $patch_dir/cmake-options ]]; then
  mapfile -t version_options < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$patch_dir/cmake-options" | grep .)
fi
# The cache key: the source version, the configuration below and the patches;
# a change to any of them builds anew.
config_id=$({
  echo "$deb_version"
  sed -n '/^# -- configuration/,/^# -- end/p' "$0"
  for p in "${patches[@]}"; do echo "${p##*/}"; cat "$p"; done
  if ((${#version_options[@]})); then printf '%s\n' "${version_options[@]}"; fi
} | sha256sum | cut -c1-8)
prefix=$cache/qt-$qt_version-mingw64-$config_id

if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake && -f $prefix/.complete ]]; then
  echo "Qt $qt_version for Windows: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
mkdir -p "$cache/src"

# Debian's source package, as apt fetches it: the Sources index comes signed
# from the archive that this machine's own apt sources name (each of their
# deb entries for this release, made a deb-src entry in a private apt state,
# so the machine's own apt configuration and lists stay as they are), and the
# files are checked against it.
fetch_source() {
  local state=$cache/src/apt codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [[ -n $codename ]] || { echo "no VERSION_CODENAME in /etc/os-release" >&2; return 1; }
  rm -rf "$state" && mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache"
  : >"$state/sources.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # deb822: each paragraph of this release's suites that has "deb", as deb-src.
    awk -v rel="$codename" '
      function flush() {
        if (para != "" && isdeb && ours) { print para; print "" }
        para = ""; isdeb = 0; ours = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1; para = para "Types: deb-src\n"; next }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) ours = 1 }
      { para = para $0 "\n" }
      END { flush() }' "$f" >"$state/sources.list.d/${f##*/}"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    # One-line form: "deb [options] URI SUITE COMPONENTS..." of this release.
    awk -v rel="$codename" '
      $1 == "deb" {
        s = ($2 ~ /^\[/) ? 4 : 3
        while ($2 ~ /^\[/ && $(s - 1) !~ /\]$/ && s <= NF) s++
        if ($s == rel || index($s, rel "-") == 1) { $1 = "deb-src"; print }
      }' "$f" >>"$state/sources.list"
  done
  grep -rqsE '^(Types: deb-src|deb-src )' "$state/sources.list" "$state/sources.list.d" ||
    { echo "this machine's apt sources name no archive for $codename" >&2; return 1; }
  local apt=(apt-get -q -o Dir::Etc::SourceList="$state/sources.list"
    -o Dir::Etc::SourceParts="$state/sources.list.d" -o Dir::State::Lists="$state/lists"
    -o Dir::Cache="$state/cache" -o APT::Sandbox::User=root)
  "${apt[@]}" update >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; return 1; }
  (cd "$cache/src" && "${apt[@]}" source --download-only "$source_package=$deb_version") >&2 || {
    echo "$source_package $deb_version is not in the archive's sources (is the host's Qt up to date?)" >&2
    return 1
  }
  rm -rf "$state"
}

dsc=$cache/src/${source_package}_${deb_version#*:}.dsc
[[ -f $dsc ]] || fetch_source
src=$cache/src/qtbase-$deb_version-$config_id
if [[ ! -f $src/.patched ]]; then
  rm -rf "$src"
  # The orig tarball with Debian's patches applied (debian/patches, quilt).
  dpkg-source -x "$dsc" "$src" >&2
  # Then this program's own changes, in order. Each must fit exactly: one that
  # no longer applies to this source stops the build here.
  for p in "${patches[@]}"; do
    if ! patch -d "$src" -p1 -N -F0 -s --no-backup-if-mismatch <"$p" >&2; then
      echo "Qt patch ${p#"$repo"/} does not apply to $source_package $deb_version: update or remove it" >&2
      exit 1
    fi
  done
  touch "$src/.patched"
fi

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

args=("${options[@]}" "${version_options[@]}")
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
