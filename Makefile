# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_WERROR=$(WERROR)

.PHONY: all bootstrap configure build run test bench fuzz sanitize sanitize-rerun screenshot clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@$(CONFIGURE) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without PROJECT=..., the user's copy of the HelloWorld sample (made at the first start).
USERDATA = $(if $(LUMIVARDE_HOME),$(LUMIVARDE_HOME)/data,$(or $(XDG_DATA_HOME),$(HOME)/.local/share))/Lumivarde
PROJECT ?= $(USERDATA)/Samples/HelloWorld.lmd

run: build
	$(BUILD)/bin/Lumivarde "$(PROJECT)"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: bootstrap
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BENCH=ON > /dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done; true

fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" > /dev/null
	@cmake --build build-fuzz -j $(JOBS) --target lv_fuzz_targets
	@echo "fuzz targets are in build-fuzz/fuzz/; run one with: build-fuzz/fuzz/<name> -max_total_time=300 <corpus>"
	@echo "or every one on its seeds with: scripts/run-fuzz build-fuzz <seconds>"

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (GCC) in its own
# folder; every sanitizer report, leaks included (those inside Qt and the system libraries are
# suppressed by scripts/sanitize/lsan.supp), fails its test. Allocations are traced with the slow
# unwinder: the ODBC driver is unloaded before the leak check, and only a whole stack still
# shows that its leaks are inside the ODBC libraries.
# Null arguments are the one check that can be suppressed (scripts/sanitize/ubsan.supp): a
# suppressed report must let the test go on, which only a recoverable check does; any report
# not suppressed still ends the test (halt_on_error).
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=nonnull-attribute \
  -fno-omit-frame-pointer
# Line tables are all a report's stack needs; -O1 keeps the stacks exact and builds faster.
SANITIZE_OPT = -O1 -g1 -DNDEBUG
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=23:strict_string_checks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/ubsan.supp:print_stacktrace=1:halt_on_error=1:exitcode=23
# SANITIZE_TARGETS (ninja targets) and CTEST_ARGS narrow the run to part of the suite (scripts/sanitize-ci).
SANITIZE_TARGETS ?=
CTEST_ARGS ?=
sanitize: bootstrap
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_WERROR=OFF \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(SANITIZE_OPT)" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_OPT)" \
	  -DCMAKE_C_FLAGS="$(SANITIZE)" -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)" > /dev/null
	@cmake --build build-sanitize -j $(JOBS) $(if $(SANITIZE_TARGETS),--target $(SANITIZE_TARGETS))
	@cd build-sanitize && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200 $(CTEST_ARGS)
# The tests that failed in the last sanitized run, once more, two at a time.
sanitize-rerun:
	@cd build-sanitize && $(SANITIZE_ENV) ctest --rerun-failed --output-on-failure -j 2 --timeout 1200

screenshot: build
	@mkdir -p $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/tests/lv_screenshots $(BUILD)/screenshots

clean:
	rm -rf $(BUILD) build-bench build-fuzz build-sanitize
