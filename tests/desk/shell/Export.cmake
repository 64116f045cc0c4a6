# Grid export through the main window's service (save dialog, quick export, question after
# saving), the help menu's services and what the help window's browser decides, all without
# running the browser engine; the help window on its own, with the engine.
add_project_test(test_shell_export
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ExportPlanTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridExportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpNavigationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UrlRecorder.h
  LIBS zelk_shell_export zelk_test_export_reader zelk_test_prompter zelk_widget_test_main
  OWN_MAIN)

add_project_test(test_help_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TFormAiutoTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UrlRecorder.h
  LIBS zelk_shell_export zelk_test_prompter zelk_widget_test_main
  OWN_MAIN WEBENGINE)
