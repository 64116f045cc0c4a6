# Grid export through the main window's service (save dialog, quick export, question after
# saving) and the help menu's services; the help window on its own, for the browser engine.
add_project_test(test_shell_export
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ExportPlanTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridExportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UrlRecorder.h
  LIBS zelk_shell_export zelk_test_export_reader zelk_test_prompter zelk_widget_test_main
  OWN_MAIN)

add_project_test(test_help_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TFormAiutoTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UrlRecorder.h
  LIBS zelk_shell_export zelk_test_prompter zelk_widget_test_main
  OWN_MAIN)

# The browser engine refuses to start as root with its sandbox on (CI runs as root): the help
# window's tests, and only they, run with the sandbox off. CTest learns their names when it
# lists the test program, into the variable test_help_window_TESTS of the directory's test
# file; this include file runs after that listing.
set(help_window_env ${CMAKE_CURRENT_BINARY_DIR}/help_window_env.cmake)
file(WRITE ${help_window_env} [=[
foreach(test IN LISTS test_help_window_TESTS)
  set_tests_properties("${test}" PROPERTIES
    ENVIRONMENT_MODIFICATION QTWEBENGINE_DISABLE_SANDBOX=set:1)
endforeach()
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${help_window_env})
