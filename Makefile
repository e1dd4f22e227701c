# Skycaster: `make play` runs the game, `make test` runs every test, `make
# check` runs them again under the address and undefined-behaviour sanitizers.
# Each installs the Debian packages it needs first.
#   JOBS=N       parallel build and test jobs (default: every core)
#   ARGS="..."   options for the game, e.g. make play ARGS="--scene Sandbox"
#   SOAK_SECONDS=N  how long `make soak` plays (default 600)

JOBS   ?= $(shell nproc)
ARGS   ?=
SOAK_SECONDS ?= 600
PKGS   := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
          libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libsqlite3-dev \
          libspdlog-dev libfmt-dev libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core \
          libgl1 libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 xvfb xauth sqlite3

# $(call configure,PRESET): configures build/PRESET (quick when up to date).
configure = cmake --preset $(1) >/dev/null
# $(call compile,PRESET[,TARGETS]): builds those targets of build/PRESET, or all.
compile = cmake --build build/$(1) -j $(JOBS)$(if $(2), --target $(2))
# $(call run_tests,PRESET): runs every test of build/PRESET.
run_tests = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure

# Sanitizer reports fail the test that causes them; leaks inside the system's
# GL driver are suppressed (tools/lsan-gl-driver.supp).
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-gl-driver.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1

.PHONY: all deps build play test bench check soak screenshots clean

all: build

deps:
	@missing=""; for p in $(PKGS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	  elif command -v sudo >/dev/null 2>&1; then SUDO="sudo"; \
	  else echo "Missing packages. Run as root: apt-get update && apt-get install -y$$missing"; exit 1; fi; \
	  echo "Installing:$$missing"; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

build: deps
	$(call configure,release)
	$(call compile,release)

# Only the game and what it links: no tests, no benchmarks.
play: deps
	$(call configure,release)
	$(call compile,release,skycaster)
	@./tools/play.sh build/release/app/skycaster $(ARGS)

test: build
	$(call run_tests,release)

bench: deps
	$(call configure,release)
	$(call compile,release,benchmarks)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

# The main canvas's screens at 1280 x 720 into build/screenshots; the city
# through the game's own runs (city-*.png: street, HUD, spell, fight,
# inventory, upgrades, result), checked by their test; then two frames of a
# real run from "LoadingScene": loading, and the level after it; then the
# combat range through the hero's eyes.
SHOT_DIR := build/screenshots
screenshots: deps
	$(call configure,release)
	$(call compile,release,test_ui test_app skycaster)
	@mkdir -p $(SHOT_DIR)
	SKYCASTER_SCREENSHOT_DIR=$(CURDIR)/$(SHOT_DIR) build/release/tests/test_ui --gtest_filter='MainCanvasScreenshots.*:InventoryScreenshots.*:ProgressScreenshots.*:SkillsScreenshots.*'
	SKYCASTER_SCREENSHOT_DIR=$(CURDIR)/$(SHOT_DIR) build/release/tests/test_app --gtest_filter='CityScreenshotsTest.*'
	@rm -rf $(SHOT_DIR)/run-data
	build/release/app/skycaster --scene LoadingScene --headless --seconds 1.2 --data-dir $(SHOT_DIR)/run-data \
	  --screenshot $(SHOT_DIR)/loading-run.png
	@rm -rf $(SHOT_DIR)/run-data
	build/release/app/skycaster --scene LoadingScene --headless --seconds 8 --data-dir $(SHOT_DIR)/run-data \
	  --screenshot $(SHOT_DIR)/level-run.png
	@rm -rf $(SHOT_DIR)/run-data
	SDL_VIDEODRIVER=offscreen build/release/app/skycaster --scene Combat_Range --frames 120 \
	  --data-dir $(SHOT_DIR)/run-data --screenshot $(SHOT_DIR)/combat-range.png
	@rm -rf $(SHOT_DIR)/run-data
	SDL_VIDEODRIVER=offscreen build/release/app/skycaster --scene Camera_Range --frames 120 \
	  --data-dir $(SHOT_DIR)/run-data --screenshot $(SHOT_DIR)/camera-range.png
	@rm -rf $(SHOT_DIR)/run-data
	@ls $(SHOT_DIR)/*.png

check: deps
	$(call configure,asan)
	$(call compile,asan)
	$(SANITIZER_ENV) $(call run_tests,asan)

# Random play in the hub for SOAK_SECONDS under the address and
# undefined-behaviour sanitizers, the status (resident size, objects, pools)
# each minute. Not part of `make test`.
soak: deps
	$(call configure,asan)
	$(call compile,asan,skycaster)
	$(SANITIZER_ENV) ./tools/soak.sh build/asan/app/skycaster $(SOAK_SECONDS)

clean:
	rm -rf build
