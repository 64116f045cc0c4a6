# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE of cmake/Packaging.cmake): the
# package's time is SOURCE_DATE_EPOCH when the environment sets it, else the time of the
# changelog's latest entry, so that a package made again from the same commit is the same
# to the byte.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZELK_CHANGELOG_TIME}")
endif()
