# make run    installs what is missing, builds the program (not the tests) and starts it on the
#             current display
# make test   installs what is missing, builds and runs every test inside the test harness; a
#             test that fails is run once more, and one that passed only then is named at the end
# make bench  builds and runs the benchmarks (a plain build leaves them out: target `benchmarks`)
# make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60)
# make test-asan  builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer in
#             build-asan/ and runs every test in it
# make test-asan-unit  the same for every test but the end-to-end ones (CI runs it)
# make test-tsan-unit  builds the tests of the folders whose code runs on worker threads with
#             ThreadSanitizer in build-tsan/ and runs their unit tests
# make test-tsan-integration  the same for those folders' tests on the harness's X server and
#             D-Bus (real browsers, notification server, file manager bus)
# make format-check  fails when a source file is not formatted as .clang-format says
# make check  the source checks: the format check, scripts/check-coroutines (the coroutine
#             shapes GCC 12 compiles wrongly) and scripts/check-layering (no folder reaches one
#             above it, no library below the views links Qt Widgets)
# CMAKE_ARGS  extra arguments for configuring (e.g. -DPINWELL_WERROR=ON)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test asan-configure test-asan test-asan-unit test-tsan-unit \
  test-tsan-integration tsan-build bench \
  fuzz format format-check check clean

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
	@scripts/run-tests $(BUILD) $(JOBS)

# Leaks are reported too; scripts/asan-suppressions.txt names the ones inside system libraries.
ASAN_RUN = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/asan-suppressions.txt:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  scripts/test-harness ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

asan-configure: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINWELL_SANITIZE=ON \
	  $(CMAKE_ARGS) >/dev/null

test-asan: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@$(ASAN_RUN)

# The browser journeys (a real Chromium and Firefox read through accessibility) are left to
# `make test`: they spend their minutes starting browsers, which are not built with the
# sanitizers, and the program's accessibility reader they drive runs here over a real Qt
# application (AtspiAccessibilityTest) and over fake trees.
ASAN_UNIT_SKIP = ChromiumEngineTest|FirefoxEngineTest|ChromiumAccessibilityTest

test-asan-unit: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	@$(ASAN_RUN) -LE '^(e2e|install)$$' -E '$(ASAN_UNIT_SKIP)'

# The folders whose code runs on worker threads (actors, bounded work, the clock read on them).
# scripts/tsan-suppressions.txt says what is left out and why.
TSAN_FOLDERS = platform storage services context integrations language-engine notch-model

# Tests that start helper programs fork after Qt's threads are up; the child only execs.
TSAN_RUN = TSAN_OPTIONS=die_after_fork=0:halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/scripts/tsan-suppressions.txt \
  scripts/test-harness ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) \
  -L '^($(subst $() ,|,$(TSAN_FOLDERS)))$$'

tsan-build: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINWELL_SANITIZE_THREAD=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(addprefix tests_,$(TSAN_FOLDERS))

test-tsan-unit: tsan-build
	@$(TSAN_RUN) -LE '^(integration|tools)$$'

test-tsan-integration: tsan-build
	@$(TSAN_RUN) -L '^integration$$'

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
	@scripts/check-layering

clean:
	@rm -rf $(BUILD)
