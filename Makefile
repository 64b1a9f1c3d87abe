# The two entry points of the README. Each does the whole set-up first: packages, configure, build.
BUILD_DIR ?= build
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all setup configure build demo test bench clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@$(BUILD_DIR)/bin/zorir demo

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for program in $(BUILD_DIR)/bin/*_bench; do $$program || exit 1; done
	@bench/process_vs_sox.sh $(BUILD_DIR)/bin/zorir

clean:
	@rm -rf $(BUILD_DIR)
