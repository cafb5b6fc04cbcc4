# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the files are staged, before they are packed
# (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder gets the time
# SOURCE_DATE_EPOCH, for the formats that store the files' own times (the
# NSIS installer; the zip).
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch --no-dereference
      --date=@$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
