# Map coordinates of the listings: the query of an address, the map service's addresses and
# replies, the cache in GOOGLE_MAPS, and the computation run off the GUI thread.
target_sources(zelk_records PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GeocodeAddress.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocodeAddress.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocodeCache.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocodeCache.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocodeReply.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocodeReply.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocodeResult.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocodeResult.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocodeRunner.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocodeRunner.h
  ${CMAKE_CURRENT_LIST_DIR}/MapCoordinates.cpp ${CMAKE_CURRENT_LIST_DIR}/MapCoordinates.h
  ${CMAKE_CURRENT_LIST_DIR}/MapQuery.cpp ${CMAKE_CURRENT_LIST_DIR}/MapQuery.h
  ${CMAKE_CURRENT_LIST_DIR}/MapServiceUrl.cpp ${CMAKE_CURRENT_LIST_DIR}/MapServiceUrl.h)
target_link_libraries(zelk_records PUBLIC zelk_net PRIVATE Qt6::Concurrent)
