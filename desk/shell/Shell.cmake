# zelk_shell: the main program's start, main window, child windows and menus; Zelk: the
# executable (build/bin, beside Setup.ini and Zelk.fdb).
add_library(zelk_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AutoForm.cpp ${CMAKE_CURRENT_LIST_DIR}/AutoForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ChildWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildWindows.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientArea.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientArea.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingsMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingsMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/MagazinesMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/MagazinesMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/MainMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/MainMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/MenuWiring.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuWiring.h
  ${CMAKE_CURRENT_LIST_DIR}/AgendaMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/AgendaMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionsMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/OptionsMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/PortalMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/PortalMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportsMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportsMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestsMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/RequestsMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/SearchesMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/SearchesMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/ShellCommands.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/ShellPictures.h
  ${CMAKE_CURRENT_LIST_DIR}/StartSequence.cpp ${CMAKE_CURRENT_LIST_DIR}/StartSequence.h
  ${CMAKE_CURRENT_LIST_DIR}/StopRequests.cpp ${CMAKE_CURRENT_LIST_DIR}/StopRequests.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormMain.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormMain.h
  ${CMAKE_CURRENT_LIST_DIR}/UpdatesMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdatesMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/ZelkApplication.cpp ${CMAKE_CURRENT_LIST_DIR}/ZelkApplication.h
  ${CMAKE_CURRENT_LIST_DIR}/ZelkProgram.cpp ${CMAKE_CURRENT_LIST_DIR}/ZelkProgram.h)
target_include_directories(zelk_shell PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_shell
  PUBLIC zelk_forms zelk_db Qt6::Widgets
  PRIVATE zelk_shell_export zelk_portal zelk_support zelk_updates zelk_options zelk_magazines
    zelk_messaging zelk_sheets zelk_agenda zelk_requests zelk_listings zelk_clients zelk_data
    zelk_common zelk_export zelk_prompter zelk_text)

add_executable(Zelk ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Zelk PRIVATE zelk_shell zelk_common zelk_data zelk_db)
# The program opens the database and Setup.ini beside it.
add_dependencies(Zelk shipped_database)
