# Wraps CMake for people: `make` builds, `make run` starts the editor on a
# sample pilot, `make test` runs every test (the sanitizer build included).
# `make run` and `make test` first install what their build needs where
# the system lacks it (tools/deps.sh, groups build and test).

# WERROR=ON (warnings are errors, as CI builds) builds in directories of
# its own, each build directory's name with -werror: switching between the
# two never rebuilds, and a build without it, such as make run's, never
# fails on the warning of a newer compiler.
WERROR     ?= OFF
BUILD_SUFFIX := $(if $(filter ON,$(WERROR)),-werror)
BUILD      ?= build$(BUILD_SUFFIX)
ASAN_BUILD ?= build-asan$(BUILD_SUFFIX)
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

# tools/configure.sh configures a build directory only when it was not
# configured with the same command before; after that the build runs CMake
# itself when a CMakeLists.txt or a folder's files change. An up-to-date
# build neither configures nor builds anything.
CONFIGURE = cmake -S . -G "$(GENERATOR)" -DVANTOREL_WERROR=$(WERROR)
CONFIGURED = tools/configure.sh

PREFIX       ?= /usr/local
FUZZ_BUILD   ?= build-fuzz$(BUILD_SUFFIX)
FUZZ_SECONDS ?= 60

DEPS = tools/deps.sh

.PHONY: all build editor run run-editor test test-fast test-asan fuzz screenshots install \
        uninstall clean

all: build

build:
	@$(CONFIGURED) $(BUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Only what the editor needs, so the first run does not wait for the tests.
editor:
	@echo "Building the editor in $(BUILD)/..."
	@$(CONFIGURED) $(BUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@cmake --build $(BUILD) -j $(JOBS) --target vantorel make_pilot

demo/DEMO.plt: | editor
	@mkdir -p demo
	@$(BUILD)/make_pilot demo/DEMO.plt

run:
	@$(DEPS) install build
	@$(MAKE) --no-print-directory run-editor

# The editor ends with status 1 after a normal end.
run-editor: editor demo/DEMO.plt
	@echo "The sample pilot is $(CURDIR)/demo/DEMO.plt."
	@echo "In the name window type DEMO and press Enter (or press Tab to pick it from"
	@echo "a list). Esc in the name window ends the editor."
	@cd demo && ../$(BUILD)/vantorel; status=$$?; [ $$status -eq 1 ] || exit $$status

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	@$(CONFIGURED) $(ASAN_BUILD) CXX=clang++ $(CONFIGURE) -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The other platforms' editions (mk/*.mk) add their test targets and
# build directories here.
PLATFORM_TESTS :=
PLATFORM_BUILDS :=
-include mk/*.mk

# Every part, one after the other, and a table of what ran at the end
# (tools/test_parts.sh).
test:
	@$(DEPS) install build test
	@tools/test_parts.sh test-fast test-asan $(PLATFORM_TESTS)

# Runs every libFuzzer target for FUZZ_SECONDS seconds each (clang needed).
fuzz:
	@$(CONFIGURED) $(FUZZ_BUILD) CXX=clang++ $(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_FUZZ=ON -DVANTOREL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Regenerates the pictures of the README from the program itself.
screenshots: build
	tools/screenshots.sh $(BUILD)

# PREFIX and DESTDIR as usual: make install PREFIX=/usr DESTDIR=/tmp/pkg
# puts the program in /tmp/pkg/usr/bin and its manual page in
# /tmp/pkg/usr/share/man/man1. uninstall, given the same PREFIX and DESTDIR,
# removes exactly the files that install puts there: it installs into a
# scratch directory to learn their names, so it holds for any install
# before it. Directories are left, as they may hold other programs' files.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	@stage=$$(mktemp -d) && trap 'rm -rf "$$stage"' EXIT && \
	DESTDIR="$$stage" cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null && \
	(cd "$$stage" && find . ! -type d) | sed 's|^\.||' | while IFS= read -r file; do \
		if [ -e "$(DESTDIR)$$file" ] || [ -L "$(DESTDIR)$$file" ]; then \
			echo "-- Removing: $(DESTDIR)$$file"; rm -f -- "$(DESTDIR)$$file" || exit 1; \
		fi; \
	done

# Both kinds of each build directory, with warnings as errors and without.
clean:
	rm -rf $(sort $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PLATFORM_BUILDS) \
	  $(foreach tree,$(filter build%,$(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PLATFORM_BUILDS)),\
	    $(tree:-werror=) $(tree:-werror=)-werror))
