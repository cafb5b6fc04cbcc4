# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (MinGW-w64, cmake/x86_64-w64-mingw32.cmake, with the
# static Qt of tools/build-qt-windows.sh): every program links statically
# (Qt, libstdc++, libgcc, winpthread), so that it needs no DLL beyond
# Windows' own, and keeps only the code it reaches.
add_compile_options(-ffunction-sections -fdata-sections)
# At -O3, GCC 12 warns of an overlap inside libstdc++'s own string
# concatenation where there is none (GCC bug 105651), a dozen times in the
# tests. Off here; the Linux builds keep the warning, as an error.
add_compile_options(-Wno-restrict)
add_link_options(-static -Wl,--gc-sections)
# No link time in the PE header: the same source links to the same bytes.
add_link_options(-Wl,--no-insert-timestamp)
# Debian's Qt 6.8 source makes find_package(Qt6) skip the plugins' packages
# (QT_SKIP_AUTO_PLUGIN_INCLUSION defaults to ON there), which suits shared
# builds that load plugins at run time. A static program has to link its
# plugins, so their targets must exist.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)

# The program's resources: its icon, built from the PNG pictures of the
# Linux icon, its version information and its manifest.
function(mervolt_windows_resources target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(windows ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(MERVOLT_ICO ${CMAKE_CURRENT_BINARY_DIR}/mervolt.ico)
  set(pictures)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND pictures ${PROJECT_SOURCE_DIR}/packaging/icons/mervolt-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${MERVOLT_ICO}
    COMMAND Python3::Interpreter ${windows}/make_ico.py ${MERVOLT_ICO} ${pictures}
    DEPENDS ${windows}/make_ico.py ${pictures}
    COMMENT "Making the Windows icon"
    VERBATIM)
  set(MERVOLT_WINDOWS_DIR ${windows})
  configure_file(${windows}/mervolt.rc.in ${CMAKE_CURRENT_BINARY_DIR}/mervolt.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/mervolt.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/mervolt.rc APPEND PROPERTY OBJECT_DEPENDS
    ${MERVOLT_ICO} ${windows}/mervolt.manifest)
endfunction()

# Links the Qt plugins that a program on Windows uses into TARGET: the
# platforms given (Qt6::QWindowsIntegrationPlugin, ...) and the plugin of
# Windows' native styles, from which Qt picks the style for the Windows
# version it runs on (Qt 6.7 and later: Windows 11 or Vista, in the plugin
# named after its folder modernwindows; before: Vista).
function(mervolt_import_windows_plugins target)
  if(TARGET Qt6::QModernWindowsStylePlugin)
    set(styles Qt6::QModernWindowsStylePlugin)
  else()
    set(styles Qt6::QWindowsVistaStylePlugin)
  endif()
  # qt_import_plugins passes over a plugin whose target is missing, and the
  # program then stops at start: "no Qt platform plugin could be initialized".
  foreach(plugin ${ARGN} ${styles})
    if(NOT TARGET ${plugin})
      message(FATAL_ERROR "${target}: Qt has no plugin target ${plugin} (is Qt built with it, "
        "and are the plugins' packages included?)")
    endif()
  endforeach()
  qt_import_plugins(${target}
    INCLUDE_BY_TYPE platforms ${ARGN}
    INCLUDE_BY_TYPE styles ${styles}
    EXCLUDE_BY_TYPE imageformats)
endfunction()
