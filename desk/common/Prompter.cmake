# zelk_prompter: the prompter through which every message box and question goes, the message
# box with free button captions and the password prompt, with the look and placement shared
# by the program's windows. All that a message box needs (the set-up's AllestorMessage).
add_library(zelk_prompter STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ListItems.cpp ${CMAKE_CURRENT_LIST_DIR}/ListItems.h
  ${CMAKE_CURRENT_LIST_DIR}/Prompter.cpp ${CMAKE_CURRENT_LIST_DIR}/Prompter.h
  ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.cpp ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormMessage.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormMessage.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormPassword.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormPassword.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowLook.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowLook.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.h)
target_include_directories(zelk_prompter PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_prompter PUBLIC Qt6::Widgets)
