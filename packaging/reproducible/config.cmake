# SPDX-License-Identifier: GPL-3.0-or-later
# cpack's project configuration (CPACK_PROJECT_CONFIG_FILE), read before
# each package is made. The times in every package are SOURCE_DATE_EPOCH:
# unless the environment sets it, the date of the source's last commit, so
# that the same commit packs to the same bytes whenever it is packed.
# CPACK_MERVOLT_SOURCE_DIR names the source tree.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_MERVOLT_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  else()
    message(WARNING "No SOURCE_DATE_EPOCH and no git history: the package's times are the time now")
  endif()
endif()

# NSIS keeps the time of every file it packs. The installed files get
# SOURCE_DATE_EPOCH as they are staged (stage.cmake); the options page that
# cpack writes beside the installer's script only afterwards gets it from
# the script itself, as makensis starts.
if(CPACK_GENERATOR STREQUAL "NSIS" AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  string(APPEND CPACK_NSIS_DEFINES
    "\n!system 'touch --date=@$ENV{SOURCE_DATE_EPOCH} NSIS.InstallOptions.ini' = 0")
endif()
