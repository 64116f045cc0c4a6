# The main-window services that tests of work forms run under (generic: any layer's forms).
add_library(zelk_test_main_window STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/TestMainWindowServices.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/TestMainWindowServices.h)
target_include_directories(zelk_test_main_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_main_window PUBLIC zelk_dialogs zelk_test_support Qt6::Widgets
  Qt6::Test)

# Clients: the duplicate rules, the store, the editor and the similar-clients picker.
add_project_test(test_clients
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClientFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/EventLoop.h
    ${CMAKE_CURRENT_LIST_DIR}/DuplicateCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimilarClientsTest.cpp
  LIBS zelk_records zelk_test_main_window zelk_test_prompter zelk_widget_test_main Qt6::Test
  NEEDS_DATABASE OWN_MAIN)

# The town and zone picker.
add_project_test(test_town_picker
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TownListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TownPickerTest.cpp
  LIBS zelk_records zelk_test_main_window zelk_test_prompter zelk_widget_test_main Qt6::Test
  NEEDS_DATABASE OWN_MAIN)

# Not a test: draws the client editor and the town picker for docs/screenshots.
add_executable(records_screenshots ${CMAKE_CURRENT_LIST_DIR}/RecordsScreenshots.cpp)
set_target_properties(records_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(records_screenshots PRIVATE zelk_records zelk_test_main_window)
add_dependencies(records_screenshots shipped_database)
