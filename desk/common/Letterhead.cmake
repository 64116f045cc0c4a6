# zelk_letterhead: the agency letterhead of the printed reports, read from the options row.
add_library(zelk_letterhead STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AgencyLetterhead.cpp ${CMAKE_CURRENT_LIST_DIR}/AgencyLetterhead.h
  ${CMAKE_CURRENT_LIST_DIR}/AgencyRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/AgencyRecord.h)
target_include_directories(zelk_letterhead PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_letterhead PUBLIC zelk_report zelk_db Qt6::Core)
