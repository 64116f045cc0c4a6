# Menu items of the main window that open a kind's windows, each over the main window.
# Strumenti → Opzioni and Esecuzione comandi SQL.
add_project_test(test_options_menu
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionsMenuTest.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_data zelk_options
  NEEDS_DATABASE OWN_MAIN)

# Richieste → Inserimento, Trova Veloce and the record opener of requests.
add_project_test(test_requests_menu
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RequestsMenuTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_requests
  NEEDS_DATABASE OWN_MAIN)

# Strumenti → Gestione Riviste and Invio Annunci a Riviste.
add_project_test(test_magazines_menu
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MagazinesMenuTest.cpp
  LIBS zelk_shell_test_support zelk_widget_test_main zelk_listings zelk_magazines
    zelk_records
  NEEDS_DATABASE OWN_MAIN)
