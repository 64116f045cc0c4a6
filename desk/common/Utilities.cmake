# zelk_common: the desk's plain shared functions (no windows), with Setup.ini and the program
# names and folders the three programs share, and the progress interface of long loops and the comparison of program versions; also
# linked by the tools, the set-up program and the updater.
add_library(zelk_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EngineLockFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineLockFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/GatewayPassword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatewayPassword.h
  ${CMAKE_CURRENT_LIST_DIR}/IifVariant.h
  ${CMAKE_CURRENT_LIST_DIR}/PriceLimit.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolders.h
  ${CMAKE_CURRENT_LIST_DIR}/Progress.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressScope.h
  ${CMAKE_CURRENT_LIST_DIR}/ProperCase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProperCase.h
  ${CMAKE_CURRENT_LIST_DIR}/SetupSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetupSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/Sha1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sha1.h
  ${CMAKE_CURRENT_LIST_DIR}/StoredPassword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredPassword.h
  ${CMAKE_CURRENT_LIST_DIR}/StorableText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorableText.h
  ${CMAKE_CURRENT_LIST_DIR}/SystemPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemPaths.h
  ${CMAKE_CURRENT_LIST_DIR}/Tokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tokens.h
  ${CMAKE_CURRENT_LIST_DIR}/VersionInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.h)
target_include_directories(zelk_common PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_common PUBLIC zelk_text zelk_exchange Qt6::Core PRIVATE OpenSSL::Crypto)
