#!/usr/bin/env bash
# What the build needs from the system, in groups, and its install.
#
#   tools/deps.sh install GROUP...   installs what the groups need and the
#                                    system lacks, saying what first
#   tools/deps.sh list GROUP...      prints the groups' packages
#
# Groups: build (make, make run), test (make test), windows (make windows
# and its tests under wine), web (make web and its tests in Chromium),
# linux-dist (make dist-linux: the arm64 build, the Debian packages, and
# their tests under qemu and lintian), and all of them as all. The
# packages are Debian 12's, installed with apt-get (through sudo when not
# root). Where there is no apt-get the script says which of the groups'
# programs are missing, and stops if any is; where there is Homebrew
# instead (macOS), it also names the Homebrew packages of the groups and
# the brew command that installs them. Other systems than Debian 12 are
# untested.
set -euo pipefail

# Columns: group, Debian package, a program the package puts on PATH (- for
# a library or data package, which only dpkg can tell is there).
packages=(
  "build make make"
  "build cmake cmake"
  "build ninja-build ninja"
  "build g++ g++"
  "test clang clang++"
  "test libclang-rt-14-dev -"
  "test libgtest-dev -"
  "test libgmock-dev -"
  "test clang-format clang-format"
  "test tmux tmux"
  "test screen screen"
  "test locales -"
  "windows g++-mingw-w64-x86-64 x86_64-w64-mingw32-g++-posix"
  "windows binutils-mingw-w64-x86-64 x86_64-w64-mingw32-windres"
  "windows python3 python3"
  "windows wine wine"
  "windows wine64 -"
  "windows unzip unzip"
  "web emscripten emcc"
  "web chromium chromium"
  "web python3-websocket -"
  "web python3-fonttools -"
  "web python3-pil -"
  "web fonts-dejavu-core -"
  "linux-dist g++-aarch64-linux-gnu aarch64-linux-gnu-g++"
  "linux-dist binutils-aarch64-linux-gnu aarch64-linux-gnu-strip"
  "linux-dist qemu-user qemu-aarch64"
  "linux-dist lintian lintian"
  "linux-dist python3 python3"
)

# Homebrew's packages for the groups that can be built there (untested).
# Columns: group, Homebrew formula. The compiler, make and clang come with
# Xcode's command-line tools. The windows, web and linux-dist groups run
# Debian's own wine, Chromium, emscripten, cross compiler and package
# tools, and have no Homebrew list.
brew_packages=(
  "build cmake"
  "build ninja"
  "test googletest"
  "test clang-format"
  "test tmux"
  "test screen"
)

usage() {
  echo "usage: tools/deps.sh install|list GROUP... (build, test, windows, web, linux-dist, all)" >&2
  exit 2
}

# The package lines of the groups asked for.
selected() {
  local line group
  for line in "${packages[@]}"; do
    group=${line%% *}
    for want in "$@"; do
      if [[ $want == all || $want == "$group" ]]; then
        echo "$line"
        break
      fi
    done
  done
}

installed() {
  local package=$1 program=$2
  if command -v dpkg-query >/dev/null 2>&1; then
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'
  else
    [[ $program == - ]] || command -v "$program" >/dev/null 2>&1
  fi
}

(($# >= 2)) || usage
action=$1
shift
for group in "$@"; do
  case $group in build | test | windows | web | linux-dist | all) ;; *) usage ;; esac
done

missing=()
unchecked=()
while read -r _ package program; do
  [[ $action == list ]] && { echo "$package"; continue; }
  if ! installed "$package" "$program"; then
    missing+=("$package")
  elif ! command -v dpkg-query >/dev/null 2>&1 && [[ $program == - ]]; then
    unchecked+=("$package")
  fi
done < <(selected "$@")
[[ $action == list ]] && exit 0
[[ $action == install ]] || usage
if ((${#unchecked[@]})); then
  echo "tools/deps.sh: without dpkg these cannot be checked; CMake says if one is missing:" \
       "${unchecked[*]}" >&2
fi
((${#missing[@]})) || exit 0

# With Homebrew and no apt-get: what to install there, and stop.
brew_advice() {
  local line group formulae=() others=()
  for want in "$@"; do
    case $want in windows | web | linux-dist | all) others+=("$want") ;; esac
  done
  for line in "${brew_packages[@]}"; do
    group=${line%% *}
    for want in "$@"; do
      if [[ $want == all || $want == "$group" ]]; then
        formulae+=("${line#* }")
        break
      fi
    done
  done
  if ((${#formulae[@]})); then
    echo "tools/deps.sh: with Homebrew (untested): brew install ${formulae[*]}" >&2
    echo "tools/deps.sh: the C++20 compiler, make and clang come with Xcode's" \
         "command-line tools: xcode-select --install" >&2
  fi
  if ((${#others[@]})); then
    echo "tools/deps.sh: the windows, web and linux-dist groups are built on Debian 12 only" >&2
  fi
}

if ! command -v apt-get >/dev/null 2>&1; then
  echo "tools/deps.sh: missing for $*: ${missing[*]}" >&2
  if command -v brew >/dev/null 2>&1; then
    brew_advice "$@"
    exit 1
  fi
  echo "tools/deps.sh: this system has no apt-get (Debian 12 is the system tried);" \
       "install them with its own package manager" >&2
  exit 1
fi
echo "tools/deps.sh: installing for $*: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
