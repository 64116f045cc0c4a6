# Map coordinates: the texts and addresses (no database), then the geocoding against the fake
# map service with a fresh database.
add_project_test(test_geocoding_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeocodingTextTest.cpp
  LIBS zelk_records)

add_project_test(test_geocoding_service
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeocodingServiceTest.cpp
  LIBS zelk_records zelk_test_map_service zelk_widget_test_main
  NEEDS_DATABASE OWN_MAIN)
