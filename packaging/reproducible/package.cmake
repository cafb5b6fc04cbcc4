# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS;
# CPACK_PACKAGE_FILES names them). cpack gives the members of a .deb's ar
# archive the modes of its scratch files, which follow the umask: Debian's
# strip-nondeterminism sets them as dpkg-deb does (0644) and their times to
# SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
      message(WARNING "strip-nondeterminism not found (Debian: strip-nondeterminism): "
        "the modes of ${package}'s members follow the umask")
      continue()
    endif()
    set(timestamp)
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
      set(timestamp --timestamp "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    execute_process(COMMAND "${STRIP_NONDETERMINISM}" --type ar ${timestamp} "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
