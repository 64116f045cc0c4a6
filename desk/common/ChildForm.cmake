# zelk_child_form: the child-window base and its opening, the main window's services for the
# forms of every layer with the commands between windows it implements, and the editors'
# questions before a form with changes closes and after a new record is inserted.
add_library(zelk_child_form STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AnotherInsertion.cpp ${CMAKE_CURRENT_LIST_DIR}/AnotherInsertion.h
  ${CMAKE_CURRENT_LIST_DIR}/ChildForm.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildForm.h
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowServices.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowServices.h
  ${CMAKE_CURRENT_LIST_DIR}/OpenChildForm.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveBeforeClose.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveBeforeClose.h)
target_include_directories(zelk_child_form PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_child_form
  PUBLIC zelk_form_storage zelk_boundary zelk_prompter zelk_exchange zelk_export Qt6::Widgets)
