add_project_test(test_letterhead
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AgencyLetterheadTest.cpp
  LIBS zelk_letterhead zelk_db zelk_report zelk_test_pdf zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)
