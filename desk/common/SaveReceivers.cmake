# zelk_save_receivers: the registries of the forms that follow client, listing and request
# saves, through which the kinds of record reach each other without linking upward.
add_library(zelk_save_receivers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveReceiverRegistry.h)
target_include_directories(zelk_save_receivers PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_save_receivers PUBLIC zelk_boundary Qt6::Core)
