# The compiler cache (ccache), when installed: it takes paths relative to the checkout and
# leaves the working folder out of its hash, so another clone of the same commit, in another
# folder, compiles from the cache. Every compilation also records its outcome in the build
# folder's ccache-stats.log, which the Makefile empties before a build and sums up after it.
#
# What else would keep a clone from the cache is kept out of the compile flags: the cache
# rewrites the paths among its arguments, never one inside a definition's value, and a
# definition is hashed with every object of its target. Our own targets take their paths from
# a generated source (cmake/PathConstants.cmake); Qt's test library would hand every target
# that links it its source and build folders (QT_TESTCASE_SOURCEDIR and _BUILDDIR, for
# QFINDTESTDATA and QTEST_MAIN, which no test here uses), so they are taken off it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
    CCACHE_STATSLOG=${CMAKE_BINARY_DIR}/ccache-stats.log ${CCACHE_PROGRAM})
endif()

get_target_property(qtTestDefinitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qtTestDefinitions EXCLUDE REGEX "^QT_TESTCASE_(SOURCE|BUILD)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qtTestDefinitions}")
