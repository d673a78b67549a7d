# Top-level commands. `make run` starts the game, `make test` runs every test.
JOBS       ?= $(shell nproc)
TEST_DIR   := build/test
TSAN_DIR   := build/tsan
RELEASE_DIR:= build/release
HEADLESS   := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1
# ThreadSanitizer needs the address layout it knows; without randomisation it
# works whatever the kernel's randomisation, where the system allows turning it off.
NO_ASLR    := $(shell setarch $$(uname -m) -R true >/dev/null 2>&1 && echo setarch $$(uname -m) -R)

FUZZ_DIR   := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 3

.PHONY: deps test test-tsan run run-virelquand release configure-test configure-tsan clean fuzz fuzz-build fuzz-merge bench

deps:
	@bash scripts/deps.sh

configure-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON >/dev/null

configure-tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVQ_TSAN=ON >/dev/null

# Every test with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# tests of the threaded parts again with ThreadSanitizer. The options are those
# of tests/support/sanitizer_options.h (the reason for each is there).
test: configure-test
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && $(HEADLESS) \
	  ASAN_OPTIONS=fast_unwind_on_malloc=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory test-tsan

# The mixer, the stream worker, the network threads and the message queue.
test-tsan: configure-tsan
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target tsan_tests
	@cd $(TSAN_DIR) && $(HEADLESS) TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(NO_ASLR) ctest --output-on-failure -j $(JOBS) --timeout 300

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# The release build also makes the demo data; the game starts in that folder.
run: release
	@cd $(RELEASE_DIR)/demo-data && ../virelquand4/virelquand4

# The earlier edition on its own demo data set.
run-virelquand: release
	@cd $(RELEASE_DIR)/demo-data-vq3 && ../virelquand/virelquand

# Fuzzing on demand (clang with libFuzzer): every fuzzer of tests/fuzz runs
# FUZZ_SECONDS, FUZZ_JOBS at a time; `make fuzz-merge` keeps new coverage in
# tests/fuzz/corpus. `make test` only replays the saved inputs.
fuzz-build:
	@bash scripts/deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

fuzz-merge: fuzz-build
	@bash scripts/fuzz_merge.sh $(FUZZ_DIR)

# Every benchmark of the project in a release tree, then one table of the
# results against their targets (benchmarks/targets.tsv).
bench:
	@JOBS=$(JOBS) bash scripts/bench.sh

clean:
	rm -rf build
