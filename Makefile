# The two entry points named in the README (run, test), and package. Everything
# else is CMake. `run` installs only what building and running need; `test`
# and `bench` also the test tooling, `package` the Debian packaging tools.
BUILD_DIR ?= build
PRESET    ?= default

.PHONY: deps deps-package deps-test build run test check-format check-windows bench package clean

deps:
	./scripts/install-deps.sh

deps-package:
	./scripts/install-deps.sh --package

deps-test:
	./scripts/install-deps.sh --test

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/src/app/tintnote

# Formatting, the Windows side and every test.
test: deps-test check-format build check-windows
	ctest --preset $(PRESET)

# Every C++ source is formatted as .clang-format says.
check-format: deps-test
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort | \
	    xargs clang-format --dry-run --Werror

# The sources of the Windows build type-check with the MinGW-w64 compiler.
check-windows: deps-test build
	cmake --build --preset $(PRESET) --target check-windows

bench: deps-test build
	./scripts/run-benchmarks.sh $(BUILD_DIR)

# Builds $(BUILD_DIR)/tintnote_<version>_<arch>.deb.
package: deps-package build
	cmake --build --preset $(PRESET) --target package

clean:
	rm -rf $(BUILD_DIR)
