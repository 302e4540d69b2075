#!/bin/sh
# Makes the pictures of the README from the program itself: a sample pilot
# from make_pilot, then the editor on the headless console, driven by a key
# script, with the screen written as SVG where the script says shot:.
#
#     tools/screenshots.sh BUILD_DIR      (make screenshots runs it)
set -eu

build=${1:?usage: tools/screenshots.sh BUILD_DIR}
docs=$(cd "$(dirname "$0")/.." && pwd)/docs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

"$build/make_pilot" "$scratch/DEMO.plt"
mkdir -p "$docs"

# The name window with DEMO typed, the credit line scrolled into view; then
# the main menu's Historical Combat list with the bar on its fourth row.
"$build/screenshot" "$scratch/DEMO.plt" \
    wait:31 type:DEMO "shot:$docs/main-screen.svg" \
    Enter H Down Down Down "shot:$docs/historical-combat.svg"

ls -l "$docs"/*.svg
