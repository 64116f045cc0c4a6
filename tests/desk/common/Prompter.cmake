# The scripted prompter that tests of every window layer answer questions with.
add_library(zelk_test_prompter STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/ScriptedPrompter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ScriptedPrompter.h)
target_include_directories(zelk_test_prompter PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_prompter PUBLIC zelk_prompter GTest::gtest)

# zelk_prompter: the list items, the message and password boxes, both prompters.
add_project_test(test_prompter
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ListItemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormMessageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormPasswordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrompterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPrompterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedPrompterTest.cpp
  LIBS zelk_prompter zelk_test_prompter zelk_widget_test_main Qt6::Test
  OWN_MAIN)
