# zelk_windows: the small windows and widget helpers the forms share: the progress window, the
# network wait window with its scope, the blocking call run while the screen keeps painting,
# the grids' column chooser, the upper-case entry of the capitals columns and the decimal mark
# of the number edits.
add_library(zelk_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundCall.h
  ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DecimalMarkKeys.cpp ${CMAKE_CURRENT_LIST_DIR}/DecimalMarkKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormAttesa.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormAttesa.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemota.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemota.h
  ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.cpp ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.h
  ${CMAKE_CURRENT_LIST_DIR}/WaitWindowScope.cpp ${CMAKE_CURRENT_LIST_DIR}/WaitWindowScope.h
  ${CMAKE_CURRENT_LIST_DIR}/WaitingGradient.cpp ${CMAKE_CURRENT_LIST_DIR}/WaitingGradient.h)
target_include_directories(zelk_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_windows
  PUBLIC zelk_prompter zelk_common zelk_text Qt6::Widgets Qt6::Concurrent)
