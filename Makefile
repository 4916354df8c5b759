# make run    installs what is missing, builds the program (not the tests) and starts it on the
#             current display
# make test   installs what is missing, builds and runs every test inside the test harness
# make bench  builds and runs the benchmarks
# make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60)
# make test-asan  builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer in
#             build-asan/ and runs every test in it
# make format-check  fails when a source file is not formatted as .clang-format says
# make check  the source checks: the format check and scripts/check-coroutines (the coroutine
#             shapes GCC 12 compiles wrongly)
# CMAKE_ARGS  extra arguments for configuring (e.g. -DPINWELL_WERROR=ON)
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-asan bench fuzz format format-check check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program itself is built: the tests and benchmarks wait for `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target pinwell
	@$(BUILD)/pinwell

test: build
	@scripts/test-harness ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Leaks are reported too; scripts/asan-suppressions.txt names the ones inside system libraries.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINWELL_SANITIZE=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/asan-suppressions.txt:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  scripts/test-harness ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target run_benchmarks

fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

check: format-check
	@scripts/check-coroutines

clean:
	@rm -rf $(BUILD)
