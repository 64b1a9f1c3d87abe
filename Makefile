# The two entry points of the README. Each does the whole set-up first: packages, configure, build.
BUILD_DIR ?= build
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all setup configure build demo test bench lv2 install-lv2 bench-lv2 clean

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
	@bench/editor_idle.sh $(BUILD_DIR)/bin/zorir

# The LV2 bundle, built into $(BUILD_DIR)/lv2/zuri-zorir.lv2, and copied whole into ~/.lv2 (or
# $(LV2_INSTALL_DIR)) where LV2 hosts look for plug-ins.
LV2_BUNDLE = $(BUILD_DIR)/lv2/zuri-zorir.lv2
LV2_INSTALL_DIR ?= $(HOME)/.lv2

lv2: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zuri-zorir-bundle

install-lv2: lv2
	@mkdir -p "$(LV2_INSTALL_DIR)"
	@rm -rf "$(LV2_INSTALL_DIR)/zuri-zorir.lv2"
	@cp -R "$(LV2_BUNDLE)" "$(LV2_INSTALL_DIR)/"
	@echo "installed $(LV2_INSTALL_DIR)/zuri-zorir.lv2"

# lv2file with the bundle beside two equalisers of other makers (installed by the script's own set-up).
bench-lv2: lv2
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lv2_process
	@bench/lv2_vs_peers.sh $(LV2_BUNDLE) $(BUILD_DIR)/bin/lv2_process

clean:
	@rm -rf $(BUILD_DIR)
