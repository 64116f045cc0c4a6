# Listing photos and videos: folders and stored paths, the file copy, the page "Foto e Video"
# on a real database, the photo and video dialogs and the photo preview (offscreen).
add_project_test(test_media
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MediaTestFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaTestFiles.h
    ${CMAKE_CURRENT_LIST_DIR}/EventLoop.h
    ${PROJECT_SOURCE_DIR}/tests/desk/shell/UrlRecorder.h
    ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaPathsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaSizeTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaFileCopyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaShellOpenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarFotoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormAnteprimaFotoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListingMediaPageTest.cpp
  LIBS zelk_records zelk_test_main_window zelk_test_prompter zelk_widget_test_main Qt6::Test
  NEEDS_DATABASE OWN_MAIN)

# Not a test: draws the page and the preview into PNG files (docs/screenshots), under Xvfb.
add_executable(media_screenshots
  ${CMAKE_CURRENT_LIST_DIR}/MediaScreenshots.cpp
  ${PROJECT_SOURCE_DIR}/tests/desk/data/SampleRecords.cpp)
set_target_properties(media_screenshots PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(media_screenshots PRIVATE zelk_records zelk_test_support)
add_dependencies(media_screenshots shipped_database)
