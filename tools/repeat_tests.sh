#!/usr/bin/env bash
# Runs the tests of every part (make test: the g++ build's ctest, the
# sanitizer build's, the Windows edition's under wine, the page's in
# Chromium) N times, and reports each test that ever failed, with how
# often; and anything a round left running. With --load, beside a busy
# loop on every core, so that a test that leans on the machine's speed
# shows itself. Given parts (make targets: test-fast, test-windows...),
# only those, through tools/test_parts.sh.
#
#   tools/repeat_tests.sh N [--load] [PART...]
#
# make's variables come from the environment (JOBS=4 tools/repeat_tests.sh
# 5). Each round's output goes into build/repeat-logs/round-<n>/: make's
# own, each part's log, and ctest's full log of every build directory
# (<dir>-LastTest.log, which holds the output of a test ctest ran again
# too). The status is 0 only when nothing failed in any round.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/repeat_tests.sh N [--load] [PART...]" >&2
  exit 2
}
rounds=${1:-}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || usage
shift
load=false
if [[ ${1:-} == --load ]]; then
  load=true
  shift
fi
parts=("$@")
for part in "${parts[@]}"; do [[ $part == test-* ]] || usage; done

# The busy loops end with this script, however it ends.
busy=()
stop_load() {
  if ((${#busy[@]})); then
    kill "${busy[@]}" 2>/dev/null
    wait "${busy[@]}" 2>/dev/null
  fi
  busy=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM HUP
if $load; then
  for ((core = 0; core < $(nproc); core++)); do
    (while :; do :; done) &
    busy+=($!)
  done
  echo "beside ${#busy[@]} busy loops"
fi

# What failed in the part whose log is $1, one name a line: the tests that
# ctest ran and saw fail (each attempt of a test run again counts; one it
# was told not to run does not), the GoogleTest programs run by
# themselves, and Python's unittest.
failed_in() {
  {
    sed -nE -e '/\*\*\*(Not Run \(Disabled\)|Skipped)/d' \
      -e 's/^.* Test +#[0-9]+: ([^ ]+) .*\*\*\*.*$/\1/p' "$1"
    sed -nE 's/^\[  FAILED  \] ([^ ]+) \([0-9]+ ms\)$/\1/p' "$1"
    sed -nE 's/^(FAIL|ERROR): [^ ]+ \(([^)]+)\)$/\2/p' "$1"
  } | sort -u
}

logs=build/repeat-logs
rm -rf "$logs"
mkdir -p "$logs"
declare -A failures=()
status=0
for ((round = 1; round <= rounds; round++)); do
  dir=$logs/round-$round
  mkdir -p "$dir"
  rm -f build/test-logs/*.log
  started=$SECONDS
  if ((${#parts[@]})); then
    tools/test_parts.sh "${parts[@]}" >"$dir/make.log" 2>&1
  else
    make --no-print-directory test >"$dir/make.log" 2>&1
  fi
  rc=$?
  cp build/test-logs/*.log "$dir/" 2>/dev/null
  for last in build*/Testing/Temporary/LastTest.log; do
    [[ -e $last ]] && cp "$last" "$dir/${last%%/*}-LastTest.log"
  done
  seen=()
  for log in "$dir"/test-*.log; do
    [[ -e $log ]] || continue
    part=$(basename "$log" .log)
    while IFS= read -r name; do
      [[ -n $name ]] && seen+=("$part  $name")
    done < <(failed_in "$log")
  done
  while IFS= read -r line; do
    seen+=("left running  $(sed -E "s/^  [0-9]+ //" <<<"$line")")
  done < <(sed -n '/^left running by the tests:$/,/^$/{/^  /p}' "$dir/make.log")
  ((rc == 0 || ${#seen[@]})) || seen+=("make test  failed with none of its tests named")
  for entry in "${seen[@]}"; do
    failures[$entry]=$((${failures[$entry]:-0} + 1))
  done
  ((${#seen[@]} == 0)) || status=1
  total=$(sed -nE 's/^  total +([0-9]+) .*/\1/p' "$dir/make.log")
  printf 'round %d of %d: %s tests, %d failures, %ds (logs in %s)\n' "$round" "$rounds" \
    "${total:-?}" "${#seen[@]}" $((SECONDS - started)) "$dir"
done

echo
if ((status == 0)); then
  echo "In $rounds rounds no test failed, and nothing was left running."
else
  echo "What failed, and in how many of the $rounds rounds:"
  for entry in "${!failures[@]}"; do
    printf '  %d/%d  %s\n' "${failures[$entry]}" "$rounds" "$entry"
  done | sort -k3
fi
exit $status
