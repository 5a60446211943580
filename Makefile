# Armory's entry points. `make run` plays, `make test` checks; both set up what is missing.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench gallery format lint clean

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
