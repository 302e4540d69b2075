# The Windows edition, cross-built with mingw-w64 and tested under wine.
#
#   make windows        build-windows/vantorel.exe
#   make dist-windows   build-windows/vantorel-VERSION-windows-x64.zip: the
#                       .exe, the players' README and their manual
#   make test-windows   the portable suites and the Windows suite under wine
#                       (through ctest), then the zip, then the .exe and the
#                       zip themselves, the .exe under wine in tmux
#                       (tests/host_windows_*.cpp, built natively)
#
# make windows installs the windows group of tools/deps.sh where something
# is missing. make test runs test-windows, which says so on one line and
# stops where the group is not installed, and fails for it under CI.

WINDOWS_BUILD ?= build-windows$(BUILD_SUFFIX)
WINDOWS_PREFIX = $(abspath $(WINDOWS_BUILD))/wine
# What the zip is made with (tools/dist_archive.py is Python), and what the
# build and its tests need besides (the icon is drawn by a Python script;
# the host tests read the zip with unzip). All of them are in the windows
# group of tools/deps.sh.
DIST_WINDOWS_TOOLS = x86_64-w64-mingw32-strip python3
WINDOWS_TOOLS = x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wineboot \
	wineserver unzip $(DIST_WINDOWS_TOOLS)
WINDOWS_VERSION = sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(WINDOWS_BUILD)/CMakeCache.txt
# Debian's wine wrapper warns about the missing 32-bit wine on every start;
# its 64-bit loader does not.
WINE = $(shell command -v wine64 2>/dev/null || ls /usr/lib/wine/wine64 2>/dev/null || \
               command -v wine 2>/dev/null)
WINE_ENV = WINEPREFIX="$(WINDOWS_PREFIX)" WINEDEBUG=-all LC_ALL=C.UTF-8

WINDOWS_CONFIGURE = cmake -S . -G "$(GENERATOR)" \
	-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DVANTOREL_TOOLS=OFF -DVANTOREL_WERROR=$(WERROR)

.PHONY: windows windows-exe dist-windows dist-windows-zip test-windows

windows:
	@$(DEPS) install windows
	@$(MAKE) --no-print-directory windows-exe

# The .exe alone needs no test suite configured.
windows-exe:
	@$(CONFIGURED) $(WINDOWS_BUILD) $(WINDOWS_CONFIGURE) -DVANTOREL_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target vantorel

dist-windows: windows
	@$(MAKE) --no-print-directory dist-windows-zip

# The zip of the .exe built: one folder named like itself. Its texts, the
# players' README and their manual (platform/windows/), get CR LF line
# ends, for Notepad; the .exe loses its symbols, which only a debugger
# reads. The same sources give the same zip byte for byte, wherever and
# whenever it is made: strip writes the time stamp 0 (SOURCE_DATE_EPOCH=0;
# the link wrote none) and the checksum of those bytes, and
# tools/dist_archive.py takes its entries in the order named here, with
# fixed modes and the last commit's date. A missing tool stops it before it
# starts, and each step is its own command, so that none fails unseen
# inside a pipe.
dist-windows-zip:
	@missing=""; for tool in $(DIST_WINDOWS_TOOLS); do \
		command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then \
		echo "dist-windows: missing:$$missing (tools/deps.sh install windows)" >&2; exit 1; fi
	@set -e; \
	version=$$($(WINDOWS_VERSION)); \
	name=vantorel-$$version-windows-x64; stage=$(WINDOWS_BUILD)/dist/$$name; \
	rm -rf $(WINDOWS_BUILD)/dist && mkdir -p $$stage; \
	SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o $$stage/vantorel.exe \
		$(WINDOWS_BUILD)/vantorel.exe; \
	for text in README.txt vantorel.txt; do \
		sed 's/$$/\r/' platform/windows/$$text > $$stage/$$text; done; \
	python3 tools/dist_archive.py $(WINDOWS_BUILD)/$$name.zip $(WINDOWS_BUILD)/dist \
		$$name $$name/vantorel.exe $$name/README.txt $$name/vantorel.txt; \
	echo "$(WINDOWS_BUILD)/$$name.zip"

# The wine prefix is made once and kept (about 700 MB). The wine server and
# wine's services start before any test with every standard stream on
# /dev/null: started by a test, they would hold ctest's pipes open and
# ctest would wait for them. They are stopped at the end, however it ends,
# and waited for: a server still going away would meet the next run's.
# A test that fails is run once more: once in some 5,000 starts here, wine
# ended a test program at once, before its main() had written anything
# ("wine client error:0: recvmsg: Connection reset by peer", seen twice in
# five rounds of every test beside a busy loop on every core), or failed
# in the Linux loader's exit after the test had passed ("Inconsistency
# detected by ld.so: dl-fini.c").
# So is the first start of wine's services, which failed once in some 40
# runs beside a busy loop on every core; what wine said goes into the log.
test-windows:
	@missing=""; for tool in $(WINDOWS_TOOLS) $(if $(WINE),,wine); do \
		command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then \
		echo "test-windows: not run, missing:$$missing (tools/deps.sh install windows)"; \
		if [ -n "$$CI" ]; then echo "test-windows: CI installs them: a failure" >&2; exit 1; fi; \
		exit 0; fi; \
	$(MAKE) --no-print-directory test-windows-run

.PHONY: test-windows-run
test-windows-run:
	@$(CONFIGURED) $(WINDOWS_BUILD) $(WINDOWS_CONFIGURE) -DVANTOREL_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@$(CONFIGURED) $(BUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target host_windows_tests vantorel make_pilot
	@$(MAKE) --no-print-directory dist-windows-zip >/dev/null
	@set -e; export $(WINE_ENV); \
	if [ ! -f "$(WINDOWS_PREFIX)/system.reg" ]; then \
		echo "test-windows: making the wine prefix $(WINDOWS_PREFIX)"; \
		wineboot -i </dev/null >/dev/null 2>&1; fi; \
	trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; wineserver -w </dev/null >/dev/null 2>&1 || true' EXIT; \
	wineserver -p </dev/null >/dev/null 2>&1 || true; \
	for try in 1 2; do \
		"$(WINE)" cmd /c exit </dev/null >$(WINDOWS_BUILD)/wine-start.log 2>&1 && break; \
		echo "test-windows: wine did not start (try $$try):"; cat $(WINDOWS_BUILD)/wine-start.log; \
		[ $$try = 1 ]; done; \
	(cd $(WINDOWS_BUILD) && ctest --output-on-failure --timeout 300 --repeat until-pass:2 \
		-j $(JOBS)); \
	VANTOREL_WINDOWS_BUILD="$(abspath $(WINDOWS_BUILD))" VANTOREL_WINE="$(WINE)" VANTOREL_JOBS=$(JOBS) \
		VANTOREL_WINDOWS_ZIP="$(abspath $(WINDOWS_BUILD))/vantorel-$$($(WINDOWS_VERSION))-windows-x64.zip" \
		$(BUILD)/tests/host_windows_tests

PLATFORM_TESTS += test-windows
PLATFORM_BUILDS += $(WINDOWS_BUILD) build-wh
