#!/usr/bin/env bash
# Runs every libFuzzer target of a VANTOREL_FUZZ build for a set time each.
#
#   fuzz/run.sh <build dir> [seconds per target, default 60]
#
# Each target starts from its checked-in corpus (fuzz/corpus/<target>/) and
# the inputs of earlier runs (<build dir>/fuzz/work/<target>/). Inputs that
# crash or fail a check are saved as fuzz/findings/<target>/crash-* and so
# on. Afterwards the new inputs are merged into the checked-in corpus with
# -merge=1, which keeps only those that add coverage, so the corpus grows
# but stays small; files named finding-* (inputs of fixed findings) are
# always kept. Prints the executions per second of every target.
#
# FUZZ_FORK=n runs n fuzzing processes per target (libFuzzer's -fork);
# FUZZ_TARGETS="a b" runs only those targets.
set -uo pipefail

build=${1:?usage: fuzz/run.sh <build dir> [seconds]}
seconds=${2:-60}
fork=${FUZZ_FORK:-1}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)

status=0
summary=()
for corpus in "$here"/corpus/*/; do
  target=$(basename "$corpus")
  [[ -n ${FUZZ_TARGETS:-} && " $FUZZ_TARGETS " != *" $target "* ]] && continue
  binary=$build/fuzz/${target}_fuzz
  if [[ ! -x $binary ]]; then
    summary+=("$target: not built, skipped")
    continue
  fi
  work=$build/fuzz/work/$target
  findings=$here/findings/$target
  log=$build/fuzz/$target.log
  mkdir -p "$work" "$findings"

  # Pilot files and terminal input up to 4,096 bytes; key sessions of up to
  # 1,024 keys, long enough to pass through every screen several times;
  # renderer scripts of 1,024 bytes, a hundred presents or more, each
  # checked over the whole terminal.
  max_len=4096
  [[ $target == editor_keys || $target == renderer ]] && max_len=1024
  options=(-max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1
           -max_len="$max_len" -timeout=10 -rss_limit_mb=2048)
  ((fork > 1)) && options+=(-fork="$fork" -ignore_crashes=1)
  echo "== $target: $seconds s"
  "$binary" "${options[@]}" "$work" "$corpus" >"$log" 2>&1
  rc=$?

  # Executions per second: the final statistics of a single process, or,
  # for a fork run, the count and time of its last progress line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [[ -z $rate ]]; then
    last=$(grep -E '^#[0-9]+:.* time: [0-9]+s' "$log" | tail -1)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    took=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
    [[ -n $runs && ${took:-0} -gt 0 ]] && rate=$((runs / took))
  fi

  # The checked-in corpus: minimised over itself and the new inputs.
  merged=$(mktemp -d)
  "$binary" -merge=1 -max_len="$max_len" -timeout=10 "$merged" "$corpus" "$work" >>"$log" 2>&1
  if compgen -G "$merged/*" >/dev/null; then
    find "$corpus" -maxdepth 1 -type f ! -name 'finding-*' -delete
    cp "$merged"/* "$corpus"
  fi
  rm -rf "$merged"

  files=$(find "$corpus" -maxdepth 1 -type f | wc -l)
  bytes=$(find "$corpus" -maxdepth 1 -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  found=$(find "$findings" -maxdepth 1 -type f | wc -l)
  ((found > 0 || (rc != 0 && fork <= 1))) && status=1
  summary+=("$target: ${runs:-?} runs in $seconds s, ${rate:-?} exec/s, corpus $files files ($bytes bytes), findings $found (log $log)")
done

echo
printf '%s\n' "${summary[@]}"
exit $status
