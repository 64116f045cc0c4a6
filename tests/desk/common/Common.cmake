add_project_test(test_utilities
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineLockFolderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GatewayPasswordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProperCaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sha1Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StorableTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StoredPasswordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemPathsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TokensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VersionTextTest.cpp
  LIBS zelk_common GTest::gtest_main)
