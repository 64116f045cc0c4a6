# The scripted prompter that tests of every window layer answer questions with.
add_library(zelk_test_prompter STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/ScriptedPrompter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ScriptedPrompter.h)
target_include_directories(zelk_test_prompter PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_prompter PUBLIC zelk_prompter GTest::gtest)

# The helper that drives modal dialogs, also used by the report preview's capture.
add_library(zelk_test_modal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModalDriver.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalDriver.h)
target_include_directories(zelk_test_modal PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_test_modal PUBLIC Qt6::Widgets Qt6::Test GTest::gtest)

# main() of widget tests (a QApplication, then every test), with the modal-dialog driver.
# Tests that link it pass OWN_MAIN to add_project_test().
add_library(zelk_widget_test_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/WidgetTestMain.cpp)
target_include_directories(zelk_widget_test_main PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_widget_test_main PUBLIC zelk_test_modal Qt6::Widgets Qt6::Test
  GTest::gtest)

add_project_test(test_dialogs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ListItemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormMessageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormPasswordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormAttesaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemotaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrompterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPrompterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedPrompterTest.cpp
  LIBS zelk_common zelk_prompter zelk_windows zelk_test_prompter zelk_widget_test_main Qt6::Test
  OWN_MAIN)

# The check of a save against another seat's change of the same row and the editors' save
# sequence, once on two embedded attachments and once through a private Firebird server.
add_project_test(test_save_conflict_guard
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorSessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoSeats.cpp ${CMAKE_CURRENT_LIST_DIR}/TwoSeats.h
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
  LIBS zelk_save_guard zelk_db zelk_test_prompter
  NEEDS_DATABASE)
