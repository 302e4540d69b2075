# The Linux edition to download: one static program for x86-64 and one for
# arm64, each in a tarball and in a Debian package.
#
#   make dist-linux       in build-linux/: vantorel-VERSION-linux-x86_64.tar.gz
#                         and -aarch64.tar.gz (a folder holding the program,
#                         its manual page, the players' README.txt and the
#                         LICENSE), and vantorel_VERSION_amd64.deb and
#                         _arm64.deb
#   make test-linux-dist  all of them built again from a copy of the tree at
#                         another path, then tests/host_linux_*.cpp (built
#                         natively): the programs in an empty root and
#                         under qemu in tmux, the packages installed into a
#                         scratch root and through lintian, and the two
#                         builds byte for byte
#
# make dist-linux installs the linux-dist group of tools/deps.sh where
# something is missing. make test runs test-linux-dist, which says so on
# one line and stops where the group is not installed, and fails for it
# under CI.

LINUX_BUILD   ?= build-linux
LINUX_VERSION := $(shell sed -n "s/^project.vantorel VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
# Each architecture: the name uname -m gives it, which the tarball carries,
# and Debian's, which the package does.
LINUX_ARCHES  = x86_64:amd64 aarch64:arm64
DIST_LINUX_TOOLS = g++ strip aarch64-linux-gnu-g++ aarch64-linux-gnu-strip dpkg-deb python3
LINUX_TEST_TOOLS = $(DIST_LINUX_TOOLS) qemu-aarch64 lintian dpkg tmux tar git

.PHONY: dist-linux dist-linux-files test-linux-dist test-linux-dist-run

dist-linux:
	@$(DEPS) install build linux-dist
	@$(MAKE) --no-print-directory dist-linux-files

# Each architecture's program is built in build-linux/<arch>/, linked
# -static-pie and with no path of the tree in it (VANTOREL_DIST), then
# loses its symbols, which only a debugger reads, and the compilers' names
# and versions. The same sources give the same files byte for byte,
# wherever and whenever they are built: tools/dist_linux.py packs them
# with fixed owners, modes and order and the last commit's date. A missing
# tool stops it before it starts.
dist-linux-files:
	@missing=""; for tool in $(DIST_LINUX_TOOLS); do \
		command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then \
		echo "dist-linux: missing:$$missing (tools/deps.sh install linux-dist)" >&2; exit 1; fi
	@set -e; for pair in $(LINUX_ARCHES); do \
		arch=$${pair%%:*}; debian=$${pair#*:}; build=$(LINUX_BUILD)/$$arch; \
		name=vantorel-$(LINUX_VERSION)-linux-$$arch; stage=$(LINUX_BUILD)/dist/$$name; \
		case $$arch in \
			x86_64) toolchain=; strip=strip ;; \
			aarch64) toolchain=-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake; \
			         strip=aarch64-linux-gnu-strip ;; \
		esac; \
		echo "Building the $$arch program in $$build/..."; \
		$(CONFIGURE) -B $$build $$toolchain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_DIST=ON \
			-DVANTOREL_TESTS=OFF -DVANTOREL_TOOLS=OFF >/dev/null; \
		cmake --build $$build -j $(JOBS) --target vantorel; \
		rm -rf $$stage && mkdir -p $$stage; \
		$$strip --remove-section=.comment -o $$stage/vantorel $$build/vantorel; \
		cp vantorel.1 platform/posix/README.txt LICENSE $$stage/; \
		python3 tools/dist_linux.py tarball $(LINUX_BUILD)/$$name.tar.gz $(LINUX_BUILD)/dist \
			$$name $$name/vantorel $$name/vantorel.1 $$name/README.txt $$name/LICENSE; \
		python3 tools/dist_linux.py deb $(LINUX_BUILD)/vantorel_$(LINUX_VERSION)_$$debian.deb \
			--program $$stage/vantorel --manual vantorel.1 --version $(LINUX_VERSION) \
			--architecture $$debian; \
		echo "$(LINUX_BUILD)/$$name.tar.gz"; \
		echo "$(LINUX_BUILD)/vantorel_$(LINUX_VERSION)_$$debian.deb"; \
	done

# The second build is made from the tree's files as git would clone them
# (with the changes not yet committed), copied to a path of another length
# in a scratch folder, with the same SOURCE_DATE_EPOCH, and removed at the
# end however it ends. The build's own editor and make_pilot are what the
# programs' sessions are compared with.
test-linux-dist:
	@missing=""; for tool in $(LINUX_TEST_TOOLS); do \
		command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then \
		echo "test-linux-dist: not run, missing:$$missing (tools/deps.sh install linux-dist test)"; \
		if [ -n "$$CI" ]; then echo "test-linux-dist: CI installs them: a failure" >&2; exit 1; fi; \
		exit 0; fi; \
	$(MAKE) --no-print-directory test-linux-dist-run

test-linux-dist-run:
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target host_linux_tests vantorel make_pilot
	@$(MAKE) --no-print-directory dist-linux-files
	@set -e; again=$$(mktemp -d /tmp/vantorel-dist-again-XXXXXX); \
	trap 'rm -rf "$$again"' EXIT; trap 'exit 130' INT TERM; \
	copy=$$again/another/place/of/the/tree; mkdir -p $$copy; \
	git ls-files --cached --others --exclude-standard >$$again/listed; \
	while IFS= read -r file; do [ ! -e "$$file" ] || echo "$$file"; done <$$again/listed \
		>$$again/files; \
	tar -cf $$again/tree.tar --no-recursion -T $$again/files; \
	tar -xf $$again/tree.tar -C $$copy; \
	echo "Building everything again in $$copy/..."; \
	epoch=$$(git log -1 --format=%ct); \
	env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS SOURCE_DATE_EPOCH=$$epoch $(MAKE) -C $$copy \
		--no-print-directory dist-linux-files LINUX_BUILD=build-linux JOBS=$(JOBS) \
		WERROR=$(WERROR) >$$again/build.log 2>&1 || { cat $$again/build.log; exit 1; }; \
	VANTOREL_LINUX_DIST="$(abspath $(LINUX_BUILD))" VANTOREL_LINUX_DIST_AGAIN="$$copy/build-linux" \
		$(BUILD)/tests/host_linux_tests

PLATFORM_TESTS += test-linux-dist
PLATFORM_BUILDS += $(LINUX_BUILD)
