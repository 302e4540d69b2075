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
#
# Everything the parts start carries VANTOREL_TEST_RUN, this run's own mark,
# in its environment; at the end tools/leftovers.sh names (and ends) every
# process of the mark still running: a test that left one behind fails the
# run under CI, and is named elsewhere. The status is 0 only when every part
# passed (and, under CI, nothing was left running).
set -uo pipefail
cd "$(dirname "$0")/.."
mark="$(date +%s)-$$-$RANDOM"
export VANTOREL_TEST_RUN=$mark

label() {
  case $1 in
    test-fast) echo "g++ build" ;;
    test-asan) echo "sanitizer build (clang, ASan+UBSan)" ;;
    test-windows) echo "Windows edition under wine" ;;
    test-web) echo "page in Chromium" ;;
    test-web-firefox) echo "page in Firefox" ;;
    test-linux-dist) echo "Linux files to download" ;;
    *) echo "$1" ;;
  esac
}

# The tests a log reports: ctest's "out of N", GoogleTest's "N tests ... ran"
# and Python's "Ran N tests", summed. The output ctest shows of a test that
# failed (and then passed when run again) holds that test's own "1 test
# ... ran", which ctest's count has already: it is skipped.
count() {
  awk '
    / tests failed out of [0-9]+/ { n += $NF; failed_output = 0; next }
    /Test +#[0-9]+: / { failed_output = /\*\*\*[A-Z]/; next }
    /^ +Start +[0-9]+: / { failed_output = 0; next }
    failed_output { next }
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

unset VANTOREL_TEST_RUN
echo
tools/leftovers.sh "$mark"
case $? in
  0) left=none ;;
  1)
    if [[ -n ${CI:-} ]]; then
      left="FAILED (named above, now ended)"
      status=1
    else
      left="some (named above, now ended; under CI a failure)"
    fi
    ;;
  *) left="not looked for" ;;
esac

echo
echo "What ran:"
printf '  %-38s %6s  %s\n' part tests result
printf '%s\n' "${rows[@]}"
printf '  %-38s %6s  %s\n' "processes left running" "" "$left"
if ((status == 0)); then
  printf '  %-38s %6s  %s\n' total "$total" "every part passed"
else
  printf '  %-38s %6s  %s\n' total "$total" "NOT ALL PASSED (logs in $logs)"
fi
exit $status
