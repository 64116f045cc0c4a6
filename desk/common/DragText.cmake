# zelk_drag_text: the text of listings dragged from a search to another window.
add_library(zelk_drag_text STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ListingDragText.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingDragText.h)
target_include_directories(zelk_drag_text PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_drag_text PUBLIC Qt6::Core)
