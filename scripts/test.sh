#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
#
# Five lanes run side by side, each its steps one after another, so that one lane's
# single-threaded tests (Wine, the emulator) overlap another's compiling. Each step's output goes to
# build/test-logs/STEP.log and is printed whole when the step ends, with one line
# "step NAME: N s (CPU M s)"; the run ends with the table of the steps.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# step NAME COMMAND...: runs the command with its output in NAME.log, then prints that and
# "step NAME: N s (CPU M s)"; fails as the command does. The CPU time is the step's own
# processes' (user and system), not that of the daemons it starts (Wine's server and services).
step() {
  local name=$1 start=$SECONDS status=0
  shift
  # GNU time comes with the set-up: the set-up itself may run without it.
  local timer=()
  [ -x /usr/bin/time ] && timer=(/usr/bin/time -o "$logs/$name.cpu" -f '%U %S')
  "${timer[@]}" "$@" >"$logs/$name.log" 2>&1 || status=$?
  local seconds=$((SECONDS - start)) cpu='?'
  [ -s "$logs/$name.cpu" ] && cpu=$(awk 'END { printf "%d", $1 + $2 }' "$logs/$name.cpu")
  printf '%-13s %5d s  %5d s%s\n' "$name" "$seconds" "$cpu" \
    "$([ $status -eq 0 ] || echo "  FAILED ($status)")" >>"$logs/steps"
  # One step's output at a time, whole, whichever lane it comes from.
  {
    flock 9
    cat "$logs/$name.log"
    echo "step $name: $seconds s (CPU $cpu s)$([ $status -eq 0 ] || echo ", FAILED with status $status")"
  } 9>"$logs/print.lock"
  return $status
}

step setup scripts/setup.sh

# Every build starts at once, each in a lane of its own; only the Windows builds' tests wait,
# for the release build's kavom, which they compare with. The release lane holds this lock
# until that program is built, then goes on with the rest of its build and its tests.
exec 8>"$logs/release.lock"
flock 8
release_lane() {
  local status=0
  step kavom bash -c 'cmake --preset release && cmake --build --preset release --target kavom' ||
    status=$?
  [ $status -ne 0 ] || touch "$logs/kavom.ok"
  flock -u 8
  [ $status -eq 0 ] && step release cmake --workflow --preset release
}
# after_kavom: waits for the release build's kavom; false when it could not be built.
after_kavom() {
  flock -s "$logs/release.lock" true && [ -f "$logs/kavom.ok" ]
}
# AddressSanitizer + UndefinedBehaviorSanitizer: the longest build, in a lane of its own.
asan_lane() {
  step asan cmake --workflow --preset asan
}
# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its unit
# tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit code);
# then the benchmarks' own build (Google Benchmark: only that the micro-benchmarks and generator
# run) and the fuzz targets, each for a short fixed number of runs under the sanitizers.
linux32_lane() {
  step linux32 scripts/i386-emulator.sh run cmake --workflow --preset linux32 &&
    step bench cmake --workflow --preset bench &&
    step fuzz scripts/fuzz.sh --smoke
}
# The Windows program, cross-built with MinGW-w64, and its zip, tested under Wine: the 32-bit
# program as shipped under 32-bit Wine, the tests in one namespace of the emulator; beside it
# the x86_64 build of the same sources under 64-bit Wine.
windows_lane() {
  step windows-build bash -c 'cmake --preset windows && cmake --build --preset windows' &&
    after_kavom && step windows scripts/i386-emulator.sh run ctest --preset windows
}
windows64_lane() {
  step win64-build bash -c 'cmake --preset windows64 && cmake --build --preset windows64' &&
    after_kavom && step windows64 ctest --preset windows64
}

# The longest lane first, so that it starts its build first.
pids=()
for lane in windows_lane release_lane asan_lane linux32_lane windows64_lane; do
  "$lane" &
  pids+=($!)
done
exec 8>&-
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done

echo "steps (wall and CPU seconds; the five lanes ran side by side):"
sed 's/^/  /' "$logs/steps"
printf '  %-13s %5d s\n' total "$SECONDS"
exit $status
