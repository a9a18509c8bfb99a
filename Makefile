# The two entry points named in the README. Everything else is CMake.
BUILD_DIR ?= build
PRESET    ?= default

.PHONY: deps build run test bench clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/src/app/tintnote

test: build
	ctest --preset $(PRESET)

bench: build
	./scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
