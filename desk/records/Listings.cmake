# The listing editor: the form, its column table, value rules, checks and statements, and the
# hand-over to the other forms after a save.
target_sources(zelk_records PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ListingChecks.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingChecks.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingColumns.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingColumns.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingEditorLinks.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingEditorLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingFeatureBox.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingFeatureBox.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingRules.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingRules.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingStore.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingStore.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarAnnunci.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarAnnunci.h)
target_link_libraries(zelk_records PUBLIC zelk_data)
