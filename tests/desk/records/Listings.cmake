# The listing editor: its value rules and checks, its statements on a real database, and the
# window itself (offscreen, with scripted answers).
add_project_test(test_listing_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListingRulesTest.cpp
  LIBS zelk_records)

add_project_test(test_listing_store
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ListingStoreTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_records
  NEEDS_DATABASE)

add_project_test(test_listing_editor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarAnnunciTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_records zelk_test_prompter zelk_widget_test_main Qt6::Test
  NEEDS_DATABASE OWN_MAIN)
