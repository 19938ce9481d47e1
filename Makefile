# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Extra configure options, e.g. the sanitizer tree CI tests:
#   make test BUILD_DIR=build-asan CMAKE_FLAGS="-DLUMIVANE_SANITIZE=ON"
CMAKE_FLAGS ?=

.PHONY: setup configure build run test clean

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the main job runs: the Lumivane window when a display is present,
# else the headless engine driver (the script builds the one it starts).
run: configure
	bash scripts/run-main-job $(BUILD_DIR) $(JOBS)

test: build
	xvfb-run -a dbus-run-session -- ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
