# The program's own files and the last line of defence: Setup.ini, the per-user settings and
# the exception boundary, each over a program folder of its own.
add_project_test(test_common_program
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ExceptionBoundaryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormStorageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SetupSettingsTest.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)
