# Entry points for building, testing and running Zandri.
#
#   make test               install dependencies, configure, build, run the tests
#   SANITIZE=1 make test    the same with AddressSanitizer and UBSan (own build folder)
#   WERROR=1 make test      warnings are errors
#   make bench              build and run every benchmark program
#   make run                build and start the game in a window (RUN_ARGS="--scene match" adds options)
#   make web                build the browser version into build-web/ (libraries cached outside the tree)
#   make serve-web          build it and serve it on 127.0.0.1 (WEB_PORT, 8080 unless set)
#   make package            lean Release build of the app alone (build-package/), then its Debian
#                           package build-package/zandri_<version>_<arch>.deb
#
# BUILD_DIR, BUILD_TYPE and JOBS can be set on the command line.

SANITIZE ?= 0
WERROR   ?= 0

ifeq ($(SANITIZE),1)
BUILD_DIR  ?= build-asan
BUILD_TYPE ?= Debug
SANITIZE_FLAG := ON
else
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE_FLAG := OFF
endif

ifeq ($(WERROR),1)
WERROR_FLAG := ON
else
WERROR_FLAG := OFF
endif

# One job per core, but never more than 8: the machine is shared.
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 8 ] && n=8; echo $$n)

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
              -DZANDRI_SANITIZE=$(SANITIZE_FLAG) \
              -DZANDRI_WERROR=$(WERROR_FLAG)

# A run that finds no test at all is a broken build, not a pass.
CTEST_FLAGS ?= --output-on-failure --no-tests=error -j $(JOBS)

BENCH_FLAGS ?= --benchmark_min_time=0.2

APP := $(BUILD_DIR)/app/zandri
# Options for `make run`; the program's own defaults (title screen, new seed,
# per-user data folder) suit a person playing.
RUN_ARGS ?=

# The package is built on its own: optimised, without tests and benchmarks,
# whatever the main build folder holds.
PACKAGE_DIR ?= build-package

.PHONY: all deps configure build test bench run web serve-web package clean

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS)

# Runs each program built from bench/*.cpp, one after the other.
bench: build
	@status=0; found=0; \
	for src in bench/*.cpp; do \
	    [ -e "$$src" ] || continue; \
	    prog=$(BUILD_DIR)/bench/$$(basename "$$src" .cpp); \
	    if [ -x "$$prog" ]; then \
	        found=1; echo "== $$prog"; \
	        "$$prog" $(BENCH_FLAGS) || status=1; \
	    fi; \
	done; \
	if [ $$found -eq 0 ]; then echo "No benchmark programs in bench/ yet."; fi; \
	exit $$status

run: build
	@if [ ! -x "$(APP)" ]; then \
	    echo "$(APP) was not built (configure with -DZANDRI_BUILD_APP=ON)." >&2; \
	    exit 1; \
	fi
	$(APP) $(RUN_ARGS)

WEB_DIR  ?= build-web
WEB_PORT ?= 8080

web:
	JOBS=$(JOBS) WERROR=$(WERROR) BUILD_DIR=$(WEB_DIR) bash scripts/web-build

serve-web: web
	/usr/bin/python3 scripts/web-serve --port $(WEB_PORT) --dir $(WEB_DIR)/site

package: deps
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DZANDRI_WERROR=$(WERROR_FLAG) \
	      -DZANDRI_SANITIZE=OFF -DZANDRI_BUILD_TESTS=OFF -DZANDRI_BUILD_BENCH=OFF -DZANDRI_BUILD_APP=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
