# zelk_check_version_text(<text>): stops the configuration unless <text> is a version the
# update check can compare, dotted numbers of 32 bits each ("1.0.0.10"). Anything else would
# be compared by its characters, and a signed 1.0.0.9 would then count as newer than a running
# 1.0.0.10-rc1. The package takes the same text as its version.
function(zelk_check_version_text text)
  set(refusal "ZELK_VERSION_TEXT \"${text}\" is not a version: it must be dotted numbers only, \
e.g. 1.0.0.10, each at most 4294967295 (the update check compares them part by part)")
  if(NOT text MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "${refusal}")
  endif()
  string(REPLACE "." ";" parts "${text}")
  foreach(part IN LISTS parts)
    # Leading zeros aside, more than ten digits cannot fit; ten digits are compared as numbers.
    string(REGEX REPLACE "^0+([0-9])" "\\1" digits "${part}")
    string(LENGTH "${digits}" length)
    if(length GREATER 10 OR (length EQUAL 10 AND digits STRGREATER "4294967295"))
      message(FATAL_ERROR "${refusal}")
    endif()
  endforeach()
endfunction()
