# Debian's hardening for every program built here (what dpkg-buildflags gives with
# hardening=+all, beside PIE, which the compiler makes by default): the stack protector on
# functions with arrays or address-taken locals, glibc's checked string and memory functions,
# and the relocations resolved and made read-only before main(). Zelk parses what the network
# sends and Allestor runs as root.
#
# _FORTIFY_SOURCE works only with optimisation (a Debug build would warn, hence fail) and is
# left to the sanitizers where they run: AddressSanitizer checks the same calls itself and
# intercepts the plain functions, not their checked forms.
#
# ZELK_FORTIFIED: whether a target of this build gets _FORTIFY_SOURCE (a generator expression;
# the package test checks the binaries against it).
add_compile_options(-fstack-protector-strong)
if(NOT ZELK_SANITIZE AND NOT ZELK_FUZZ)
  set(ZELK_FORTIFIED "$<NOT:$<CONFIG:Debug>>")
else()
  set(ZELK_FORTIFIED "0")
endif()
add_compile_definitions($<${ZELK_FORTIFIED}:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
