# Thin wrapper over CMake; everything is built in build/ (and build-sanitize/,
# build-fuzz/ for the checked builds).
BUILD ?= build
FUZZ_SECONDS ?= 60
# What scripts/deps installs, and whether the tests and benchmarks are configured: all
# of it, but only what the programs need for `make run` and `make package`, and those
# and the web toolchain for `make web` (under `make test`, its build is the tests' own).
DEPS ?= test
ZYLK3_TESTS ?= ON
run package: DEPS = build
run package: ZYLK3_TESTS = OFF
web: DEPS = web
web: ZYLK3_TESTS = OFF

.PHONY: all deps build web run test test-sanitize test-fresh fuzz bench package

all: build

deps:
	scripts/deps $(DEPS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYLK3_TESTS=$(ZYLK3_TESTS)
	cmake --build $(BUILD)

# The browser edition in build-web/: a static folder (index.html, zylk3.js, zylk3.wasm),
# with the icons that the native build draws. Debian's emscripten finds its JavaScript
# modules only through NODE_PATH.
web: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DZYLK3_ICONS=$(abspath $(BUILD))/icons
	NODE_PATH=/usr/share/nodejs cmake --build build-web

# Started here, not in build/, so that the documents it saves outlive the build; found
# along PATH, it finds its font beside itself.
run: build
	PATH="$(abspath $(BUILD)):$$PATH" zylk3

# The browser tests (in ctest) drive build-web/ in Chromium.
test: build web
	cd $(BUILD) && ctest --output-on-failure

# The whole test suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZYLK3_SANITIZE=ON
	cmake --build build-sanitize
	cd build-sanitize && ctest --output-on-failure

# The README's commands in fresh Debian systems with only git and make (as root, from
# the host's mirror); the host's build is there to count its tests.
test-fresh: build
	scripts/fresh-check $(BUILD)

# Every fuzzer for FUZZ_SECONDS, starting from its seeds in fuzz/corpus/.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZYLK3_FUZZ=ON
	cmake --build build-fuzz
	scripts/fuzz build-fuzz $(FUZZ_SECONDS)

# Every benchmark, run from build/ (the window's under an Xvfb of their own);
# BENCH_ARGS go to each, e.g. BENCH_ARGS=--benchmark_repetitions=5.
bench: build
	scripts/bench $(BUILD) $(BENCH_ARGS)

# The Debian package, build/zylk3_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB
