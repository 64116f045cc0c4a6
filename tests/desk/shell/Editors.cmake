# The record windows inside the main window at its default size: their layout, and their
# pictures for docs/screenshots (ZELK_SCREENSHOT_DIR, under Xvfb).
add_project_test(test_editor_layout
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/LayoutCheck.h
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)
