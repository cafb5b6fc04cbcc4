# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS;
# CPACK_PACKAGE_FILES names them); Debian's strip-nondeterminism mends what
# cpack leaves to chance:
#  - a .deb's ar archive: cpack gives its members the modes of its scratch
#    files, which follow the umask; they become 0644, as dpkg-deb makes
#    them, and their times SOURCE_DATE_EPOCH (the ar normalizer is off
#    unless asked for);
#  - a zip: its members in the order of their names (cpack takes the order
#    in which the file system lists the staged files), with fixed modes and
#    times and no extra time fields.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(type)
  if(package MATCHES "\\.deb$")
    set(type ar)
  elseif(package MATCHES "\\.zip$")
    set(type zip)
  endif()
  if(type)
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
      message(WARNING "strip-nondeterminism not found (Debian: strip-nondeterminism): "
        "${package} is packed as cpack leaves it")
      continue()
    endif()
    set(timestamp)
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
      set(timestamp --timestamp "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    execute_process(COMMAND "${STRIP_NONDETERMINISM}" --normalizers +${type} --type ${type}
        ${timestamp} "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
