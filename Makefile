# make run: install what is missing, build the program and what it needs
# (optimised, in build/: target `program`), start the program.
# make test: install what is missing, build everything (tests and benchmarks
# too) as a debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-test/, compiler warnings are errors), run every test once under
# each locale of TEST_LOCALES.
# make bench-check: after make test, start every benchmark once on a few rows.
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The suite runs once per locale: the plain C locale and the users' own.
# Nothing but what the user sees may change between the two.
# `make test TEST_LOCALES=C` runs one.
TEST_LOCALES ?= C tr_TR.UTF-8

# Leaks are not checked. Qt WebEngine's Chromium frees with sizes of its own
# (new_delete_type_mismatch inside its libraries); every other report fails.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure build build-program run configure-test build-tests test bench-check clean

all: build

deps:
	@bash tools/install-deps

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  gen=""; command -v ninja >/dev/null 2>&1 && gen="-G Ninja"; \
	  cmake -S . -B $(BUILD) $$gen -DCMAKE_BUILD_TYPE=RelWithDebInfo; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program alone: no test or benchmark is built.
build-program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target program

run: build-program
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  export QT_QPA_PLATFORM=offscreen; \
	  echo "No display found: the program runs offscreen."; \
	fi; \
	if [ "$$(id -u)" = 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"; fi; \
	$(BUILD)/bin/personel

# Warnings are errors here; a test build folder made without that gets it.
configure-test: deps
	@if [ ! -f $(TEST_BUILD)/CMakeCache.txt ]; then \
	  gen=""; command -v ninja >/dev/null 2>&1 && gen="-G Ninja"; \
	  cmake -S . -B $(TEST_BUILD) $$gen -DCMAKE_BUILD_TYPE=Debug -DPERSONEL_SANITIZE=ON -DPERSONEL_WERROR=ON; \
	elif ! grep -q '^PERSONEL_WERROR:BOOL=ON$$' $(TEST_BUILD)/CMakeCache.txt; then \
	  cmake $(TEST_BUILD) -DPERSONEL_WERROR=ON; \
	fi

# Programs built here run at build time too (the embedding step).
build-tests: configure-test
	@$(SANITIZER_ENV) cmake --build $(TEST_BUILD) -j $(JOBS)

# A failed test is not run again: a test that fails only sometimes is a fault.
# Every locale runs even when an earlier one failed.
test: build-tests
	@if [ "$$(id -u)" = 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"; fi; \
	cd $(TEST_BUILD) && failed=""; \
	for loc in $(TEST_LOCALES); do \
	  echo "== tests under LC_ALL=$$loc"; \
	  LANG=$$loc LC_ALL=$$loc LANGUAGE= $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen \
	    ctest --output-on-failure -j $(JOBS) -LE bench || failed="$$failed $$loc"; \
	done; \
	if [ -n "$$failed" ]; then echo "Tests failed under:$$failed"; exit 1; fi

# Every benchmark started once on a few rows (label bench), so that one that
# breaks is seen; its figures mean nothing here.
bench-check: build-tests
	@if [ "$$(id -u)" = 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"; fi; \
	cd $(TEST_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS) -L bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
