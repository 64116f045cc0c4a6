# zelk_forms: the progress window and the network wait window.
add_project_test(test_windows
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TFormAttesaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemotaTest.cpp
  LIBS zelk_common zelk_forms zelk_widget_test_main Qt6::Test
  OWN_MAIN)
