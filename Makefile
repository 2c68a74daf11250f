# Arc Rally: the two commands of the README, and a few more for developers.
#   make play    installs what is missing, builds the game and starts it
#   make test    installs what is missing, builds everything (sanitizers on) and runs every test,
#                then the browser build's test in headless Chromium (tools/web/test-game.sh)
#   make web     builds the game for the browser into build-web/app (tools/web/README.md)
#   make serve-web  builds it and serves build-web/app on 127.0.0.1 (port 8080 or the next free)
#   make serve   builds arcrally-server and starts it on 127.0.0.1:8086 (src/server/README.md);
#                ARGS="--port 9000 --db postgresql://..." passes options
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
# ccache (installed by the set-up) keeps objects between clean clones, outside the tree.
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CMAKE_FLAGS ?=
WEB_BUILD ?= build-web

.PHONY: play test build bench setup clean web serve-web serve fuzz monkey

setup:
	@tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARC_TESTS=OFF $(LAUNCHER) $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target arcrally

play: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "make play: no display found (DISPLAY is not set); run it on a desktop, or under xvfb-run."; exit 1; fi
	./$(BUILD)/arcrally $(ARGS)

$(TEST_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DARC_SANITIZE=ON -DARC_BENCHMARKS=OFF $(LAUNCHER) $(CMAKE_FLAGS)

test: setup $(TEST_BUILD)/CMakeCache.txt
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
		xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS) < /dev/null
	ARC_WEB_JOBS=$(JOBS) ARC_DESKTOP_GAME=$(CURDIR)/$(TEST_BUILD)/arcrally ARC_SERVER=$(CURDIR)/$(TEST_BUILD)/arcrally-server \
		tools/web/test-game.sh $(WEB_BUILD)

serve: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target arcrally-server
	./$(BUILD)/arcrally-server $(ARGS)

# Every reader's libFuzzer target (clang) for FUZZ_SECONDS each, as many at a time as there are
# cores; crashing inputs land in build-fuzz/findings/<target>/ (tests/fuzz/run-fuzz.sh).
FUZZ_SECONDS ?= 60
fuzz: setup
	ARC_FUZZ_JOBS=$(JOBS) tests/fuzz/run-fuzz.sh $(FUZZ_SECONDS)

# Random-input sessions of the real game with sanitizers: SESSIONS of MONKEY_FRAMES frames,
# as many at a time as there are cores (or MONKEY_JOBS). A failing session leaves its log in
# build-monkey-logs/ with the seed that replays it (tests/monkey/MonkeySession.cpp). The sessions
# run an optimised build with AddressSanitizer and UBSan (build-monkey), a few times faster than
# the test build's.
SESSIONS ?= 100
MONKEY_FRAMES ?= 8000
MONKEY_JOBS ?= $(JOBS)
MONKEY_BUILD ?= build-monkey
$(MONKEY_BUILD)/CMakeCache.txt:
	cmake -S . -B $(MONKEY_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARC_SANITIZE=ON -DARC_BENCHMARKS=OFF $(LAUNCHER) $(CMAKE_FLAGS)
monkey: setup $(MONKEY_BUILD)/CMakeCache.txt
	cmake --build $(MONKEY_BUILD) -j $(JOBS) --target monkey_session
	tests/monkey/run-monkey.sh $(MONKEY_BUILD)/tests/monkey/monkey_session $(SESSIONS) $(MONKEY_FRAMES) $(MONKEY_JOBS)

web: setup
	ARC_WEB_JOBS=$(JOBS) tools/web/build-game.sh $(WEB_BUILD)

serve-web: web
	node tools/web/browser-test/serve.mjs $(WEB_BUILD)/app 8080

bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DARC_TESTS=ON -DARC_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	tools/run-benchmarks.sh build-bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(WEB_BUILD) build-fuzz build-monkey build-monkey-logs
