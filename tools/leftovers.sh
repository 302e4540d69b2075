#!/usr/bin/env bash
# The processes a test run left running. tools/test_parts.sh marks every
# process the parts start with VANTOREL_TEST_RUN=ID in its environment, and
# whatever those start inherits it: tmux servers and what runs in their
# panes, sleep, GNU screen, wine's server and programs, Chromium. This
# waits up to SECONDS for the marked processes to end on their own (a
# server given its hangup takes a moment), then names each one still
# running, ends it (they are the run's own, found by pid), and fails.
#
#   tools/leftovers.sh ID [SECONDS]      (SECONDS: 30)
#
# Status 0 when none is left, 1 when some were, 2 when this system has no
# /proc to look in.
set -uo pipefail
id=${1:?usage: tools/leftovers.sh ID [SECONDS]}
seconds=${2:-30}
# Not marked itself, or it would find its own subshells.
[[ ${VANTOREL_TEST_RUN:-} == "$id" ]] && exec env -u VANTOREL_TEST_RUN "$0" "$@"

if [[ ! -r /proc/self/environ ]]; then
  echo "leftovers: no /proc here: the processes left running are not looked for"
  exit 2
fi

# The pids of the marked processes, but for zombies, which are only waiting
# for their parent to reap them.
marked() {
  local file pid state
  for file in $(grep -lzx -- "VANTOREL_TEST_RUN=$id" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$pid/status" 2>/dev/null)
    [[ -n $state && $state != Z ]] && echo "$pid"
  done
}

pids=$(marked)
for ((waited = 0; waited < seconds * 10 && ${#pids} > 0; waited++)); do
  sleep 0.1
  pids=$(marked)
done
[[ -z $pids ]] && exit 0

echo "left running by the tests:"
for pid in $pids; do
  echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
done
# shellcheck disable=SC2086 # one pid a word
kill $pids 2>/dev/null
for ((waited = 0; waited < 50 && ${#pids} > 0; waited++)); do
  sleep 0.1
  pids=$(marked)
done
# shellcheck disable=SC2086
[[ -n $pids ]] && kill -KILL $pids 2>/dev/null
exit 1
