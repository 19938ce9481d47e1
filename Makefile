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

# Only what the main job runs: the Lumivane window when a display is present,
# else the headless engine driver (the script builds the one it starts).
run: configure
	bash scripts/run-main-job $(BUILD_DIR) $(JOBS)

test: build
	xvfb-run -a dbus-run-session -- ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
