# Every built-in value of the system is a cache setting here, in one place.
# They end up in the generated header BuildSettings.h (namespace build).

set(ZELK_VERSION_TEXT "1.0.0.0" CACHE STRING "Program version shown to the user and compared by the update check")
include(${CMAKE_CURRENT_LIST_DIR}/VersionText.cmake)
zelk_check_version_text("${ZELK_VERSION_TEXT}")

# Scrambler shared with the exchange server: key and the two constants of the state update.
set(ZELK_SCRAMBLE_KEY "48271" CACHE STRING "16-bit scramble key")
set(ZELK_SCRAMBLE_A "52845" CACHE STRING "16-bit constant A of the scrambler state update")
set(ZELK_SCRAMBLE_B "22719" CACHE STRING "16-bit constant B of the scrambler state update")

set(ZELK_DB_USER "SYSDBA" CACHE STRING "Database user written into the shipped Setup.ini")
set(ZELK_DB_PASSWORD "masterkey" CACHE STRING
    "Installation database password; Setup.ini gets it only in the stored (scrambled) form")

# The SQL console's access code in the stored-password form (Base64 of the text scrambled with
# the key above, like Setup.ini's Password); the default holds "k7vbne". A build with another
# scramble key needs this value made anew with that key.
set(ZELK_SQL_CONSOLE_CODE "11jDKl9n" CACHE STRING
    "SQL console access code, in the stored-password form")

set(ZELK_EXCHANGE_HOST "scambio.zelk.invalid" CACHE STRING "Exchange server host")
set(ZELK_MAKER_WEBSITE "https://www.zelk.invalid" CACHE STRING "Maker's web site")
set(ZELK_SUPPORT_EMAIL "assistenza@zelk.invalid" CACHE STRING "Support mailbox")
set(ZELK_PORTAL_WEBSITE "https://www.vetrinova.invalid" CACHE STRING
    "Web address of the listings portal, shown by the publication's links")
set(ZELK_MAP_SERVICE_URL "http://maps.zelk.invalid" CACHE STRING "Map service base address")
set(ZELK_AGENCY_GROUP "zelk" CACHE STRING
    "Group of the agency's users, given the file rights at installation (ZELK_AGENCY_GROUP in Allestor's environment overrides it)")
set(ZELK_DATABASE_SERVER_PORT "3050" CACHE STRING
    "TCP port of the database server, opened to the local subnets at installation")
set(ZELK_SMS_GATEWAY_URL "http://sms.cirlo.invalid" CACHE STRING
    "SMS gateway base address (scheme and host); \"Gateway SMS\" in Setup.ini's [Connessione] overrides it")
set(ZELK_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (PEM, Base64 body) of signed updates")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
