# zelk_save_guard: saves of several seats on one row: the check an editor makes before it
# overwrites a row another seat may have changed since it was loaded, and the editors' one save
# sequence around it.
add_library(zelk_save_guard STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditorSession.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorSession.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordGoneError.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuard.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuard.h)
target_include_directories(zelk_save_guard PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_save_guard PUBLIC zelk_prompter zelk_boundary zelk_db Qt6::Core)
