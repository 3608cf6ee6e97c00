# Thin driver over CMake: `make run` builds everything and starts the game,
# `make test` builds everything and runs the whole test suite.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 4)

# Debian packages the build needs.
PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra libfreetype-dev xvfb xauth x11-utils x11-apps xdotool netpbm

# Debian's clang with its libFuzzer and sanitizer runtimes, for `make fuzz` only.
FUZZ_PACKAGES := clang libclang-rt-dev
# Seconds each fuzz target runs, and where a crash's input is kept.
FUZZ_SECONDS ?= 60
FUZZ_FINDINGS ?= build/fuzz/findings

.PHONY: all deps configure build run test bench fuzz soak format clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES) $(EXTRA_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run:  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

configure: deps
	@cmake --preset $(PRESET) >/dev/null || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD)/bin/wargame $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# One libFuzzer target per file loader, seeded from the default build's data set and from
# saves made headless; each runs FUZZ_SECONDS and a crash's input lands in FUZZ_FINDINGS.
fuzz:
	$(MAKE) build PRESET=default
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	@cmake --preset fuzz >/dev/null || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run.sh build/fuzz build/default/bin/data $(FUZZ_SECONDS) $(FUZZ_FINDINGS)

# Unattended games played in parallel (SOAK_GAMES of them, seeds 1..SOAK_GAMES) and a table
# of how they ended; each game's results, log and input recording land in SOAK_DIR.
SOAK_GAMES ?= 100
SOAK_DIR ?= build/soak
soak: build
	tools/soak/soak.sh $(BUILD)/bin/wargame $(SOAK_DIR) $(SOAK_GAMES) $(JOBS)

format:
	find src tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
