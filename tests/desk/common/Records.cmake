# The check of a save against another seat's change of the same row and the editors' save
# sequence, once on two embedded attachments and once through a private Firebird server.
add_project_test(test_save_conflict_guard
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorSessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoSeats.cpp ${CMAKE_CURRENT_LIST_DIR}/TwoSeats.h
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_records zelk_db zelk_test_prompter
  NEEDS_DATABASE)
