# zelk_boundary: the exception boundary that every slot and action runs behind; an error
# leaves it as the prompter's error box.
add_library(zelk_boundary STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ExceptionBoundary.cpp ${CMAKE_CURRENT_LIST_DIR}/ExceptionBoundary.h)
target_include_directories(zelk_boundary PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_boundary PUBLIC zelk_prompter zelk_common Qt6::Widgets)
