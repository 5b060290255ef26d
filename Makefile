# Thin wrapper over CMake; everything is built in build/.
BUILD ?= build

.PHONY: all deps build run test

all: build

deps:
	scripts/deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

run: build
	cd $(BUILD) && ./zylk3

test: build
	cd $(BUILD) && ctest --output-on-failure
