# Tests of the shared data module: the matching (both directions, checked against the
# database running the records' own statements), the in-memory tables and their fills.
add_library(zelk_test_match_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MatchRecords.cpp ${CMAKE_CURRENT_LIST_DIR}/MatchRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/AwkwardAgency.cpp ${CMAKE_CURRENT_LIST_DIR}/AwkwardAgency.h)
target_include_directories(zelk_test_match_records PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_match_records PUBLIC zelk_data zelk_test_support)

# The data module's progress windows as the main window gives them.
add_library(zelk_test_progress_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgressWindows.h)
target_include_directories(zelk_test_progress_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_progress_windows
  PUBLIC zelk_data zelk_forms)

add_project_test(test_matching
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SqlSemanticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchQueryTest.cpp
  LIBS zelk_data zelk_test_match_records
  NEEDS_DATABASE)

# The matching of whole agencies through the data module and its tables (they show the
# progress window, so these tests bring a QApplication).
add_project_test(test_matching_tables
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MatchCasesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchOracleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchSymmetryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptFillPropertyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilledRows.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingProgress.h
  LIBS zelk_data zelk_test_match_records zelk_test_progress_windows zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)

add_project_test(test_mem_table
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MemTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemTableRow.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingProgress.h
    ${CMAKE_CURRENT_LIST_DIR}/MatchIndexTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FillPlanTest.cpp
  LIBS zelk_data)

add_project_test(test_data_tables
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TableRowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableStampTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/platform/db/EmptyDatabase.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingProgress.h
    ${CMAKE_CURRENT_LIST_DIR}/LoadWorkersTest.cpp
  LIBS zelk_data zelk_test_match_records
  NEEDS_DATABASE)

add_project_test(test_data_module
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TDataModuleQueryComposteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WarmUpFillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilledRows.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingProgress.h
  LIBS zelk_data zelk_test_match_records zelk_test_progress_windows zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)
