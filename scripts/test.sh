#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
#
# The release build comes first: the other builds' tests compare with its kavom. Then three
# lanes run side by side, each its steps one after another, so that one lane's single-threaded
# tests (Wine, the emulator) overlap another's compiling. Each step's output goes to
# build/test-logs/STEP.log and is printed whole when the step ends, with one line
# "step NAME: N s"; the run ends with the table of the steps.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# step NAME COMMAND...: runs the command with its output in NAME.log, then prints that and
# "step NAME: N s"; fails as the command does.
step() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  local seconds=$((SECONDS - start))
  printf '%-10s %5d s%s\n' "$name" "$seconds" "$([ $status -eq 0 ] || echo "  FAILED ($status)")" \
    >>"$logs/steps"
  # One step's output at a time, whole, whichever lane it comes from.
  {
    flock 9
    cat "$logs/$name.log"
    echo "step $name: $seconds s$([ $status -eq 0 ] || echo ", FAILED with status $status")"
  } 9>"$logs/print.lock"
  return $status
}

step setup scripts/setup.sh
step release cmake --workflow --preset release

# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
# The fuzz targets, each for a short fixed number of runs under the sanitizers.
native_lane() {
  # AddressSanitizer + UndefinedBehaviorSanitizer.
  step asan cmake --workflow --preset asan &&
    step bench cmake --workflow --preset bench &&
    step fuzz scripts/fuzz.sh --smoke
}
# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its unit
# tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit code).
linux32_lane() {
  step linux32 scripts/i386-emulator.sh run cmake --workflow --preset linux32
}
# The Windows program, cross-built with MinGW-w64, and its zip, tested under Wine: the 32-bit
# program as shipped under 32-bit Wine, the whole run in one namespace of the emulator; then the
# x86_64 build of the same sources under 64-bit Wine. Their zips are checked against the
# release build's kavom.
windows_lane() {
  step windows scripts/i386-emulator.sh run cmake --workflow --preset windows &&
    step windows64 cmake --workflow --preset windows64
}

native_lane &
native=$!
linux32_lane &
linux32=$!
windows_lane &
windows=$!
status=0
wait $native || status=1
wait $linux32 || status=1
wait $windows || status=1

echo "steps (seconds; the lanes after release ran side by side):"
sed 's/^/  /' "$logs/steps"
printf '  %-10s %5d s\n' total "$SECONDS"
exit $status
