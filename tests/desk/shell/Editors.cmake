# The record windows inside the main window at its default size: their layout, and their
# pictures for docs/screenshots (ZELK_SCREENSHOT_DIR, under Xvfb).
add_project_test(test_editor_layout
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/LayoutCheck.h
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_agenda zelk_clients zelk_listings
    zelk_magazines zelk_media zelk_messaging zelk_options zelk_places zelk_requests zelk_searches
    zelk_sheets
  NEEDS_DATABASE OWN_MAIN)

# The four record editors against another seat's deletion or change and a refused save: on two
# embedded attachments and through a private Firebird server.
add_project_test(test_editor_seats
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorSeatsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/common/TwoSeats.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_listings zelk_requests zelk_clients zelk_magazines zelk_test_main_window
    zelk_test_prompter zelk_widget_test_main Qt6::Test
  NEEDS_DATABASE OWN_MAIN)
