# The browser edition.
#
#   make web          build-web/: index.html, vantorel.js, vantorel.wasm and
#                     the files beside them
#   make web-single   build-web-single/vantorel.html, one file that opens
#                     from the disk
#   make test-web     both, then the page's tests in headless Chromium beside
#                     the native build's editor (part of `make test`)
#   make bench-web    the page's figures (bench/web/page_bench.py)
#
# Both builds use Debian's emscripten, offline, and first install the web
# group of tools/deps.sh where something is missing.

WEB_BUILD        ?= build-web
WEB_SINGLE_BUILD ?= build-web-single
WEB_PYTHON       ?= /usr/bin/python3

WEB_CONFIGURE = NODE_PATH=/usr/share/nodejs emcmake cmake -S . -G "$(GENERATOR)" \
	-DCMAKE_BUILD_TYPE=MinSizeRel -DVANTOREL_TESTS=OFF -DVANTOREL_TOOLS=OFF \
	-DVANTOREL_WERROR=$(WERROR)

.PHONY: web web-single test-web bench-web

web:
	@$(DEPS) install web
	@$(WEB_CONFIGURE) -B $(WEB_BUILD) >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-single:
	@$(DEPS) install web
	@$(WEB_CONFIGURE) -B $(WEB_SINGLE_BUILD) -DVANTOREL_WEB_SINGLE=ON >/dev/null
	cmake --build $(WEB_SINGLE_BUILD) -j $(JOBS)

# What the page's tests need besides make and CMake: the web group of
# tools/deps.sh, tmux (the test group) and the native build's editor and
# make_pilot (which `make test` builds first), to compare with.
web_missing = $(strip \
	$(foreach p,emcc chromium tmux,$(if $(shell command -v $(p)),,$(p))) \
	$(if $(shell $(WEB_PYTHON) -c 'import websocket' 2>/dev/null && echo yes),,python3-websocket) \
	$(if $(wildcard /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf),,fonts-dejavu-core) \
	$(foreach f,$(BUILD)/vantorel $(BUILD)/make_pilot,$(if $(wildcard $(f)),,$(f))))

test-web:
	@missing="$(web_missing)"; if [ -n "$$missing" ]; then \
		echo "test-web: not run, missing: $$missing (tools/deps.sh install web test; make build)"; \
		[ -z "$$CI" ] || exit 1; \
	else \
		$(MAKE) --no-print-directory web web-single && \
		VANTOREL_WEB_BUILD=$(WEB_BUILD) VANTOREL_WEB_SINGLE=$(WEB_SINGLE_BUILD) \
		VANTOREL_NATIVE_BUILD=$(BUILD) $(WEB_PYTHON) tests/web/test_page.py; \
	fi

bench-web: web web-single
	$(WEB_PYTHON) bench/web/page_bench.py $(WEB_BUILD) --single $(WEB_SINGLE_BUILD)

PLATFORM_TESTS += test-web
PLATFORM_BUILDS += $(WEB_BUILD) $(WEB_SINGLE_BUILD) build-wb
