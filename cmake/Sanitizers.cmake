# The sanitizer build (ZELK_SANITIZE=ON): AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer over every target built here.
#
# ZELK_SANITIZER_ENV holds the runtime options the build's own tools and tests run with (the
# tests through add_project_test, the build's custom commands through "cmake -E env"): the
# leak suppressions of cmake/sanitizers/lsan.supp, which name third-party libraries only, so
# that a report in our own code still fails the step or the test that shows it; and an
# UndefinedBehaviorSanitizer report that stops the process, which otherwise only prints it.
# The sanitizer's tracking of thread-local blocks that libraries get through __tls_get_addr
# is off: in a process that opened the embedded Firebird engine it can record a block with a
# wrong address, and the leak check then crashes reading it ("Tracer caught signal 11", every
# test of the request store). With it off, the leak check scans less memory, so it can only
# report more, never hide a leak. Empty in an ordinary build.
option(ZELK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(ZELK_SANITIZER_ENV "")
if(ZELK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(ZELK_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# The options of a process that runs Qt WebEngine (the help window), for those processes
# only: its Chromium frees some objects with a delete of another size than their new (a
# mismatch inside the library, not in our calls), which AddressSanitizer cannot suppress by
# library, so that one check is off; and the leak suppressions add the library's own
# (sanitizers/lsan-webengine.supp), joined with the common ones into one file of the build,
# since a process reads one suppression file.
set(ZELK_SANITIZER_ENV_WEBENGINE ${ZELK_SANITIZER_ENV})
if(ZELK_SANITIZE)
  set(common_supp ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
  set(engine_supp ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan-webengine.supp)
  set(joined_supp ${CMAKE_BINARY_DIR}/sanitizers/lsan-webengine.supp)
  file(READ ${common_supp} common_entries)
  file(READ ${engine_supp} engine_entries)
  file(WRITE ${joined_supp} "${common_entries}\n${engine_entries}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${common_supp} ${engine_supp})
  list(TRANSFORM ZELK_SANITIZER_ENV_WEBENGINE REPLACE "^ASAN_OPTIONS=(.*)$"
       "ASAN_OPTIONS=\\1:new_delete_type_mismatch=0")
  list(TRANSFORM ZELK_SANITIZER_ENV_WEBENGINE REPLACE "^LSAN_OPTIONS=suppressions=[^:]*(.*)$"
       "LSAN_OPTIONS=suppressions=${joined_supp}\\1")
endif()
