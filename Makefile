# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test clean

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the main job runs: the engine driver and the libraries it links.
run: configure
	cmake --build $(BUILD_DIR) --target lumivane-engine-run -j $(JOBS)
	bash scripts/run-main-job $(BUILD_DIR)

test: build
	xvfb-run -a dbus-run-session -- ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
