# The agency letterhead of the printed reports, read from the options row.
target_sources(zelk_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AgencyLetterhead.cpp ${CMAKE_CURRENT_LIST_DIR}/AgencyLetterhead.h
  ${CMAKE_CURRENT_LIST_DIR}/AgencyRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/AgencyRecord.h)
target_link_libraries(zelk_dialogs PUBLIC zelk_report zelk_db)
