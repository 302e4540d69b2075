#!/bin/sh
# Configures a build directory, unless it was configured with the very same
# command before: from then on the build itself runs CMake again when a
# CMakeLists.txt, or the files of a folder, change. So a build that is up
# to date neither configures nor builds anything.
#
#   tools/configure.sh DIR [NAME=VALUE...] cmake ARGUMENTS...
#
# The command gets -B DIR; what it was is kept in DIR/vantorel-configured.
set -eu
dir=$1
shift
want=$(printf '%s\n' "$@")
stamp=$dir/vantorel-configured
if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$want" ]; then
  exit 0
fi
rm -f "$stamp"
env "$@" -B "$dir" >/dev/null
printf '%s\n' "$want" >"$stamp"
