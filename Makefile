# make run: install what is missing, build the three programs and the shipped database (no
#           test), start the program.
# make test: the same set-up, then everything else (the tests), then every test. The build
#            says how many of its compilations came from the compiler cache.
# make package: the same set-up, what the package takes (no test), then the Debian package
#               build/zelk_<version>_<arch>.deb.
# make fuzz: the fuzz harnesses built with clang, libFuzzer, ASan and UBSan in their own build
#            folder, each run for FUZZ_SECONDS, FUZZ_JOBS at a time (FUZZ_HARNESSES to choose
#            some).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# What the program needs to run: the programs and the database with its Setup.ini.
PROGRAMS = Zelk Allestor Update shipped_database
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES ?=
FUZZ_JOBS ?=

.PHONY: all bootstrap configure build programs run peers test package fuzz bench clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi

# Every compilation records its outcome in the build folder's ccache-stats.log (the compiler
# launcher of cmake/CompilerCache.cmake): emptied before the build, summed up after it.
CACHE_LOG = $(BUILD_DIR)/ccache-stats.log
build: configure
	@rm -f $(CACHE_LOG)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@if [ -s $(CACHE_LOG) ]; then \
	  echo "Compiler cache, the compilations of this build:"; \
	  CCACHE_STATSLOG=$(CACHE_LOG) ccache --show-log-stats | sed -n '/^Cacheable/,/^  Misses/p'; \
	fi

programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

# The embedded engine's lock files go to a folder of the build unless one is chosen: the
# Firebird server package gives the shared /tmp/firebird to its system user, where a
# developer's account cannot keep them.
run: programs
	@mkdir -p $(BUILD_DIR)/firebird-lock
	cd $(BUILD_DIR)/bin && \
	  FIREBIRD_LOCK="$${FIREBIRD_LOCK:-$(abspath $(BUILD_DIR))/firebird-lock}" ./Zelk

# The fake mail server, exchange server, SMS gateway and map service on 127.0.0.1, with the
# built program folder's Setup.ini and options pointing at them; start the program with
# `make run` in another terminal. Ctrl-C stops them and puts Setup.ini back.
peers: programs
	@mkdir -p $(BUILD_DIR)/firebird-lock
	/usr/bin/python3 tools/peers/try_peers.py --build $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $$(( $(JOBS) * 2 ))

# What the package takes (package_inputs of cmake/Packaging.cmake), then CPack packs it (the
# install step builds nothing).
package: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target package_inputs
	cmake --build $(BUILD_DIR) --target package

fuzz: bootstrap
	@if [ ! -f $(FUZZ_BUILD_DIR)/build.ninja ]; then \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DZELK_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS); fi
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_harnesses
	FUZZ_JOBS="$(FUZZ_JOBS)" tests/fuzz/run-fuzzers $(FUZZ_BUILD_DIR)/fuzz $(FUZZ_SECONDS) $(FUZZ_HARNESSES)

clean:
	rm -rf $(BUILD_DIR)
