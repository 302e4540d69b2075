#!/usr/bin/env bash
# The parts of `make test`, one after the other, and one table at the end of
# what ran: each part with its count of tests and its result, and the total,
# so that the last lines say whether everything passed.
#
#   tools/test_parts.sh TARGET...    (the make targets of the parts)
#
# Each part's output goes by as it comes, without ctest's "Start" line for
# every test (its "n/m Test #..." lines are the progress), and in full into
# <part>.log under build/test-logs/. A part that cannot run here says so on
# one line and counts as not run; under CI that line comes with a failure.
# The status is 0 only when every part passed.
set -uo pipefail
cd "$(dirname "$0")/.."

label() {
  case $1 in
    test-fast) echo "g++ build" ;;
    test-asan) echo "sanitizer build (clang, ASan+UBSan)" ;;
    test-windows) echo "Windows edition under wine" ;;
    test-web) echo "page in Chromium" ;;
    test-linux-dist) echo "Linux files to download" ;;
    *) echo "$1" ;;
  esac
}

# The tests a log reports: ctest's "out of N", GoogleTest's "N tests ... ran"
# and Python's "Ran N tests", summed.
count() {
  awk '
    / tests failed out of [0-9]+/ { n += $NF; next }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { n += $2; next }
    /^Ran [0-9]+ tests?/ { n += $2 }
    END { print n + 0 }' "$1"
}

logs=build/test-logs
mkdir -p "$logs"
rows=()
total=0
status=0
for target in "$@"; do
  log=$logs/$target.log
  echo "== $(label "$target")"
  make --no-print-directory "$target" 2>&1 | tee "$log" | grep --line-buffered -Ev '^ +Start +[0-9]+: '
  rc=${PIPESTATUS[0]}
  tests=$(count "$log")
  if grep -q '^test-[a-z-]*: not run' "$log"; then
    result="not run ($(sed -n 's/^test-[a-z-]*: not run, //p' "$log" | head -1))"
  elif ((rc == 0)); then
    result=passed
  else
    result=FAILED
  fi
  ((rc == 0)) || status=1
  total=$((total + tests))
  rows+=("$(printf '  %-38s %6s  %s' "$(label "$target")" "$tests" "$result")")
done

echo
echo "What ran:"
printf '  %-38s %6s  %s\n' part tests result
printf '%s\n' "${rows[@]}"
if ((status == 0)); then
  printf '  %-38s %6s  %s\n' total "$total" "every part passed"
else
  printf '  %-38s %6s  %s\n' total "$total" "NOT ALL PASSED (logs in $logs)"
fi
exit $status
