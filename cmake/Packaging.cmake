# The Debian package (make package, CPack's DEB generator): the main program and the updater in
# /opt/zelk, the agency group's folder, where seats install updates; what root runs or reads
# at installation, Allestor, AllestorMessage and the templates of the database and Setup.ini,
# in /usr/lib/zelk, which only root writes (postinst runs Allestor from there, which puts the
# agency's own copies in /opt/zelk, only when missing); the desktop entry, the icon, the
# manual page, the changelog and /usr/bin/zelk. Installing runs nothing of the build: the
# package takes the programs and files as they were built (package_inputs below, which
# `make package` builds first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(ZELK_PACKAGE_FOLDER opt/zelk)
set(ZELK_PACKAGE_SETUP_FOLDER usr/lib/zelk)
install(TARGETS Zelk Update RUNTIME DESTINATION ${ZELK_PACKAGE_FOLDER})
install(TARGETS Allestor AllestorMessage RUNTIME DESTINATION ${ZELK_PACKAGE_SETUP_FOLDER})
install(FILES ${ZELK_TEMPLATE_DIR}/Zelk.fdb DESTINATION ${ZELK_PACKAGE_SETUP_FOLDER}/templates)
# It holds the database password, scrambled: root's alone, as its live copy is before Allestor.
install(FILES ${ZELK_TEMPLATE_DIR}/Setup.ini DESTINATION ${ZELK_PACKAGE_SETUP_FOLDER}/templates
  PERMISSIONS OWNER_READ OWNER_WRITE)
install(FILES ${PROJECT_BINARY_DIR}/packaging/zelk DESTINATION usr/bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zelk.desktop DESTINATION usr/share/applications)
install(DIRECTORY ${ZELK_ICON_DIR}/hicolor DESTINATION usr/share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION usr/share/doc/zelk)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION
  usr/share/lintian/overrides RENAME zelk)
install(FILES ${ZELK_PACKAGE_CHANGELOG} DESTINATION usr/share/doc/zelk)
install(FILES ${ZELK_PACKAGE_MANUAL_PAGE} DESTINATION usr/share/man/man1)

# What the package takes from the build, and all that `make package` builds: no test.
add_custom_target(package_inputs)
add_dependencies(package_inputs Zelk Update Allestor AllestorMessage shipped_database
  package_icons package_documents)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ZELK_PACKAGE_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VERSION ${ZELK_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR Farnetto)
set(CPACK_PACKAGE_CONTACT "${ZELK_SUPPORT_EMAIL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Farnetto <${ZELK_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estate agency desk: listings, requests, clients, agenda")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zelk keeps an Italian estate agency's listings, the requests of buyers\n"
  "and tenants, its clients, appointments and magazines in one Firebird\n"
  "database, matches every listing against every request, prints sheets,\n"
  "mails and texts listings to the clients who want them, publishes\n"
  "listings on a portal and updates itself. Its user interface is Italian.\n"
  "\n"
  "The installation creates the agency group, puts a fresh database and its\n"
  "Setup.ini in /opt/zelk when none is there, and prepares the computer's\n"
  "file rights and firewall.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEBIAN_FILE_NAME zelk_${ZELK_VERSION_TEXT}_${ZELK_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time, which no binary names: the embedded engine (which
# brings its ICU), Qt's Italian texts, the help window's resources (its browser process
# comes with the libraries), the mail client's starter and the fonts the pictures are drawn
# with; groupadd for the scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, qt6-translations-l10n, libqt6webengine6-data, xdg-utils, fonts-dejavu-core, passwd")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ZELK_MAINTAINER_SCRIPTS})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
# The same commit makes the same package: the DEB generator gives every file and member the
# time SOURCE_DATE_EPOCH names, and cmake/PackageTime.cmake names the time of the changelog's
# latest entry when the environment names none, as dpkg-buildpackage does.
find_program(ZELK_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/changelog)
execute_process(
  COMMAND ${ZELK_DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/packaging/changelog -STimestamp
  OUTPUT_VARIABLE CPACK_ZELK_CHANGELOG_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
include(CPack)
