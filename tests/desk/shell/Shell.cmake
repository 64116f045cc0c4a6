# Tests of the main program's start, its main window and child windows. Every case runs in its own process with its own program folder,
# data folder and settings store (ProgramFolder).
add_library(zelk_shell_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/TestPrinters.h)
target_include_directories(zelk_shell_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_shell_test_support
  PUBLIC zelk_shell zelk_test_support zelk_test_prompter zelk_test_map_service Qt6::Test
    GTest::gtest)

add_project_test(test_shell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AgendaMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChildWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeWiringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListingsMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MailingWindowsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportsMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchesMenuTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UrlRecorder.h
    ${CMAKE_CURRENT_LIST_DIR}/StartSequenceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormMainTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZelkProgramTest.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_agenda zelk_clients zelk_data
    zelk_listings zelk_messaging zelk_options zelk_requests zelk_scheduler zelk_sheets
    zelk_shell_export zelk_updates
  NEEDS_DATABASE OWN_MAIN)
# The executable test copies the built program into a program folder of its own.
zelk_path_constants(test_shell HEADER tests/desk/shell/ProgramPath.h NAMESPACE tests
  CONSTANTS kProgramPath "$<TARGET_FILE:Zelk>")
add_dependencies(test_shell Zelk)

# The help window among the main window's child windows: it runs the browser engine.
add_project_test(test_shell_help_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HelpWindowPlacementTest.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_shell_export
  NEEDS_DATABASE OWN_MAIN WEBENGINE)

add_project_test(test_shell_application
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZelkApplicationTest.cpp
  LIBS zelk_shell zelk_test_prompter
  OWN_MAIN)
