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
