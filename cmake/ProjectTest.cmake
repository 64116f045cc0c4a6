# add_project_test(<name> SOURCES ... LIBS ... [NEEDS_DATABASE] [OWN_MAIN] [WEBENGINE]
#                  [FIXTURES_REQUIRED fixture...])
# OWN_MAIN: the sources bring their own main() (widget tests create a QApplication first);
# otherwise GoogleTest's main is linked. WEBENGINE: the test runs Qt WebEngine (the sanitizer
# build then leaves out the one check that library fails and ignores the library's own leaks,
# in that test only, see Sanitizers.cmake).
# FIXTURES_REQUIRED: CTest fixtures every case needs.
# One GoogleTest executable; every test case becomes its own CTest test, so cases
# run in parallel and each gets its own process (and its own fresh database).
include(GoogleTest)

# Made here rather than by the engine, which fails when several tests create it at once.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/firebird-lock)

function(add_project_test name)
  cmake_parse_arguments(T "NEEDS_DATABASE;OWN_MAIN;WEBENGINE" "" "SOURCES;LIBS;FIXTURES_REQUIRED"
    ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} zelk_test_support GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(env
    QT_QPA_PLATFORM=offscreen
    ZELK_TEST_DATABASE=${ZELK_BIN_DIR}/Zelk.fdb
    ZELK_TEST_PEERS=${PROJECT_SOURCE_DIR}/tools/peers
    ZELK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    ISC_USER=SYSDBA
    # The embedded engine's lock files: a folder of the build's own, since the server
    # package gives /tmp/firebird to its system user and a build user could not use it.
    FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/test-home/firebird-lock
    XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config
    XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data)
  if(T_WEBENGINE)
    list(APPEND env ${ZELK_SANITIZER_ENV_WEBENGINE})
  else()
    list(APPEND env ${ZELK_SANITIZER_ENV})
  endif()
  # gtest_discover_tests splits a list given as the ENVIRONMENT property, so the variables
  # reach the test through "cmake -E env", used both to list and to run the cases.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  if(T_NEEDS_DATABASE)
    add_dependencies(${name} shipped_database)
  endif()
  set(fixtures)
  if(T_FIXTURES_REQUIRED)
    set(fixtures FIXTURES_REQUIRED "${T_FIXTURES_REQUIRED}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${fixtures})
endfunction()
