#!/usr/bin/env bash
# One step of the test command (scripts/test.sh):
#
#   scripts/test-step.sh NAME COMMAND...
#
# runs the command with its output in build/test-logs/NAME.log, then prints that log whole
# (one step's at a time, whichever ran beside it) and "step NAME: N s (CPU M s)", and adds the
# step's line to the table build/test-logs/steps: when it started and ended (seconds since
# KAVO_TEST_START, the run's start as `date +%s`), its wall and CPU seconds. Fails as the
# command does. The CPU time is the step's own processes' (user and system), not that of the
# daemons it starts (Wine's server and services).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
logs=build/test-logs
name=${1:?usage: $0 NAME COMMAND...}
shift
run_start=${KAVO_TEST_START:-$(date +%s)}
begin=$(($(date +%s) - run_start))
status=0
# GNU time comes with the set-up: the set-up itself may run without it.
timer=()
[ -x /usr/bin/time ] && timer=(/usr/bin/time -o "$logs/$name.cpu" -f '%U %S')
"${timer[@]}" "$@" >"$logs/$name.log" 2>&1 || status=$?
end=$(($(date +%s) - run_start))
seconds=$((end - begin))
cpu='?'
[ -s "$logs/$name.cpu" ] && cpu=$(awk 'END { printf "%d", $1 + $2 }' "$logs/$name.cpu")
failed=""
[ $status -eq 0 ] || failed=", FAILED with status $status"
{
  flock 9
  printf '%-13s %5d %5d %7d %7s%s\n' "$name" "$begin" "$end" "$seconds" "$cpu" \
    "$failed" >>"$logs/steps"
  cat "$logs/$name.log"
  echo "step $name: $seconds s (CPU $cpu s)$failed"
} 9>"$logs/print.lock"
exit $status
