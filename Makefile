# make run: install what is missing, build, create the shipped database, start the program.
# make test: the same set-up, then every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/bin && ./Zelk

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $$(( $(JOBS) * 2 ))

clean:
	rm -rf $(BUILD_DIR)
