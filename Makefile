# Wraps CMake for people: `make` builds, `make run` starts the editor on a
# sample pilot, `make test` runs every test (the sanitizer build included).

BUILD      ?= build
ASAN_BUILD ?= build-asan
WERROR     ?= OFF
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

CONFIGURE = cmake -S . -G "$(GENERATOR)" -DVANTOREL_WERROR=$(WERROR)

.PHONY: all build run test test-fast test-asan clean

all: build

build:
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

demo/DEMO.plt: | build
	mkdir -p demo
	$(BUILD)/make_pilot demo/DEMO.plt

run: build demo/DEMO.plt
	cd demo && ../$(BUILD)/vantorel; status=$$?; [ $$status -eq 1 ] || exit $$status

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	@CXX=clang++ $(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-fast test-asan

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
