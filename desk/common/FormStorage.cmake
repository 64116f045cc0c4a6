# zelk_form_storage: the stored placement and state of the forms (the settings' group per
# form name).
add_library(zelk_form_storage STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FormStorage.cpp ${CMAKE_CURRENT_LIST_DIR}/FormStorage.h)
target_include_directories(zelk_form_storage PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_form_storage PUBLIC zelk_common Qt6::Widgets)
