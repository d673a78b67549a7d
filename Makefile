# Top-level commands. `make run` starts the game, `make test` runs every test.
JOBS       ?= $(shell nproc)
TEST_DIR   := build/test
RELEASE_DIR:= build/release

.PHONY: deps test run release configure-test clean

deps:
	@bash scripts/deps.sh

configure-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON >/dev/null

test: configure-test
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1 \
	  ASAN_OPTIONS=fast_unwind_on_malloc=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# The release build also makes the demo data; the game starts in that folder.
run: release
	@cd $(RELEASE_DIR)/demo-data && ../virelquand4/virelquand4

clean:
	rm -rf build
