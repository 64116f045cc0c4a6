# zelk_shell_export: the main window's grid export (save dialog, quick export to a private
# temporary file, the question after saving) and the help window with its menu services.
find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets)

add_library(zelk_shell_export STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ExportPlan.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportPlan.h
  ${CMAKE_CURRENT_LIST_DIR}/GridExport.cpp ${CMAKE_CURRENT_LIST_DIR}/GridExport.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpBrowser.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpBrowser.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpNavigation.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpNavigation.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpServices.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpServices.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormAiuto.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormAiuto.h)
target_include_directories(zelk_shell_export PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_shell_export
  PUBLIC zelk_forms zelk_export Qt6::Widgets Qt6::WebEngineWidgets
  PRIVATE zelk_common zelk_prompter)
# The help window's own page for an address that cannot be reached. Resource format 1 keeps
# no file times, which would differ in every checkout and keep the source from the compiler
# cache (and the program from being the same build of the same commit).
qt_add_resources(zelk_shell_export "help_pages"
  PREFIX "/help"
  OPTIONS --format-version 1
  BASE ${CMAKE_CURRENT_LIST_DIR}/help
  FILES ${CMAKE_CURRENT_LIST_DIR}/help/PaginaNonRaggiungibile.html)
