# Skycaster: `make play` runs the game, `make test` runs every test.
# Both install the Debian packages they need first.

JOBS   ?= $(shell nproc)
BUILD  := build/release
PKGS   := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
          libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libsqlite3-dev \
          libspdlog-dev libfmt-dev libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core \
          libgl1 libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 xvfb xauth

.PHONY: all deps build play test bench clean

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
	cmake --preset release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@./tools/play.sh $(BUILD)/app/skycaster

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf build
