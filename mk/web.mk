# The browser edition.
#
#   make web          build-web/: index.html, vantorel.wasm and the files
#                     beside them, among the build's own
#   make web-single   build-web-single/vantorel.html, one file that opens
#                     from the disk
#   make dist-web     dist-web/, the folder to host: the page's files only
#                     and vantorel.html; and vantorel-VERSION-web.zip of it
#   make test-web     dist-web, then the page's tests in headless Chromium
#                     beside the native build's editor (part of `make test`)
#   make test-web-firefox
#                     the same in headless Firefox ESR, those of the tests a
#                     second engine runs (part of `make test`)
#   make bench-web    the page's figures (bench/web/page_bench.py)
#
# Both builds use Debian's emscripten, offline, and first install the web
# group of tools/deps.sh where something is missing.

WEB_BUILD        ?= build-web$(BUILD_SUFFIX)
WEB_SINGLE_BUILD ?= build-web-single$(BUILD_SUFFIX)
WEB_DIST         ?= dist-web
WEB_PYTHON       ?= /usr/bin/python3
WEB_VERSION      := $(shell sed -n "s/^project.vantorel VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
WEB_ZIP          ?= vantorel-$(WEB_VERSION)-web.zip

WEB_CONFIGURE = NODE_PATH=/usr/share/nodejs emcmake cmake -S . -G "$(GENERATOR)" \
	-DCMAKE_BUILD_TYPE=MinSizeRel -DVANTOREL_TESTS=OFF -DVANTOREL_TOOLS=OFF \
	-DVANTOREL_WERROR=$(WERROR) -DVANTOREL_PYTHON=$(WEB_PYTHON)

.PHONY: web web-single dist-web test-web test-web-firefox bench-web

web:
	@$(DEPS) install web
	@$(CONFIGURED) $(WEB_BUILD) $(WEB_CONFIGURE)
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-single:
	@$(DEPS) install web
	@$(CONFIGURED) $(WEB_SINGLE_BUILD) $(WEB_CONFIGURE) -DVANTOREL_WEB_SINGLE=ON
	cmake --build $(WEB_SINGLE_BUILD) -j $(JOBS)

# Only what is to be hosted: serving build-web/ would serve the build's own
# files too (build.ninja, the libraries, CMakeFiles/).
dist-web: web web-single
	$(WEB_PYTHON) platform/web/page_build.py dist $(WEB_BUILD) $(WEB_SINGLE_BUILD) $(WEB_DIST) $(WEB_ZIP)

# What the page's tests in the browser $(1) need besides make and CMake:
# the web group of tools/deps.sh, tmux (the test group) and the native
# build's editor and make_pilot (which `make test` builds first), to
# compare with.
web_missing = $(strip \
	$(foreach p,emcc $(1) tmux,$(if $(shell command -v $(p)),,$(p))) \
	$(if $(shell $(WEB_PYTHON) -c 'import websocket' 2>/dev/null && echo yes),,python3-websocket) \
	$(if $(shell $(WEB_PYTHON) -c 'import fontTools' 2>/dev/null && echo yes),,python3-fonttools) \
	$(if $(shell $(WEB_PYTHON) -c 'import PIL' 2>/dev/null && echo yes),,python3-pil) \
	$(if $(wildcard /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf),,fonts-dejavu-core) \
	$(foreach f,$(BUILD)/vantorel $(BUILD)/make_pilot,$(if $(wildcard $(f)),,$(f))))

# The page's tests in one browser: $(1) the program it needs, $(2) the
# engine's name for tests/web/run.py.
define web_tests
	@missing="$(call web_missing,$(1))"; if [ -n "$$missing" ]; then \
		echo "$@: not run, missing: $$missing (tools/deps.sh install web test; make build)"; \
		[ -z "$$CI" ] || exit 1; \
	else \
		$(MAKE) --no-print-directory dist-web && \
		VANTOREL_WEB_DIST=$(WEB_DIST) VANTOREL_WEB_ZIP=$(WEB_ZIP) VANTOREL_NATIVE_BUILD=$(BUILD) \
		$(WEB_PYTHON) -B tests/web/run.py $(2); \
	fi
endef

test-web:
	$(call web_tests,chromium,chromium)

test-web-firefox:
	$(call web_tests,firefox-esr,firefox)

bench-web: dist-web
	$(WEB_PYTHON) bench/web/page_bench.py $(WEB_DIST) --build $(WEB_BUILD)

PLATFORM_TESTS += test-web test-web-firefox
PLATFORM_BUILDS += $(WEB_BUILD) $(WEB_SINGLE_BUILD) $(WEB_DIST) $(WEB_ZIP) build-wb
