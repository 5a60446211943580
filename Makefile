# Armory's entry points. `make run` plays, `make test` checks; both set up what is missing.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench gallery format lint clean sanitize sanitize-build fuzz fuzz-build soak

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DARMORY_TESTS=ON -DARMORY_BENCH=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/armory

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 120

# The test suite built with clang's AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of its own. The first report aborts the process, so the test that met it fails.
# SANITIZE_TESTS=REGEX runs only the tests whose names match and SANITIZE_EXCLUDE=REGEX leaves
# some out; SANITIZE_TARGETS=... builds only those targets (CI: the game alone, for the tests that
# run it, leaving out the stand-in test of the unit tests it does not build; see .ci/run).
SANITIZE_DIR ?= build-sanitize
SANITIZE_TESTS ?=
SANITIZE_EXCLUDE ?=
SANITIZE_TARGETS ?= armory armory_tests
SANITIZER_ENV = ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1

sanitize-build: bootstrap
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DARMORY_TESTS=ON -DARMORY_BENCH=OFF \
		-DARMORY_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target $(SANITIZE_TARGETS)

sanitize: sanitize-build
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 300 \
		$(if $(SANITIZE_TESTS),-R '$(SANITIZE_TESTS)') $(if $(SANITIZE_EXCLUDE),-E '$(SANITIZE_EXCLUDE)')

# The soaks, on the sanitized build (a sanitizer report fails them): the killed-save soak kills a
# saving profile SOAK_KILLS times, then random play runs SOAK_SEEDS seeds of SOAK_SECONDS each.
SOAK_KILLS ?= 10000
SOAK_SEEDS ?= 20
SOAK_SECONDS ?= 600

soak: sanitize-build
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target KilledSaveSoak
	$(SANITIZER_ENV) $(SANITIZE_DIR)/KilledSaveSoak $(SANITIZE_DIR)/ProfileSaveLoop $(SOAK_KILLS)
	soak/monkey-soak.sh $(SANITIZE_DIR)/armory $(CURDIR)/content $(SANITIZE_DIR)/soak $(SOAK_SEEDS) $(SOAK_SECONDS) $(JOBS)

# The libFuzzer harnesses of fuzz/, each run for FUZZ_SECONDS from corpora seeded with content/
# and the tests (FUZZERS=NAME... runs only those); the figures land in build-fuzz/fuzz-report.txt.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS ?=

fuzz-build: bootstrap
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DARMORY_TESTS=OFF -DARMORY_BENCH=OFF \
		-DARMORY_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS) $(FUZZERS)

bench: build
	$(BUILD_DIR)/armory_bench
	bench/startup.sh $(BUILD_DIR)

# Every gun at rest and mid-cycle, a contact sheet and every synthesised clip, in build/gallery/.
gallery: build
	$(BUILD_DIR)/armory_gallery $(BUILD_DIR)/gallery

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

lint: configure
	@git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD_DIR) --quiet

clean:
	rm -rf $(BUILD_DIR)
