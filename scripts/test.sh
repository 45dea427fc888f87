#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
# Each step prints one line with its seconds, and the whole run ends with the table of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

steps=()
# step NAME COMMAND...: runs the command, then prints "step NAME: N s" (and keeps it for the end).
step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  steps+=("$(printf '%-10s %5d s' "$name" $((SECONDS - start)))")
  echo "step $name: $((SECONDS - start)) s"
}

step setup scripts/setup.sh

# The native builds: release, then AddressSanitizer + UndefinedBehaviorSanitizer.
step release cmake --workflow --preset release
step asan cmake --workflow --preset asan

# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
step bench cmake --workflow --preset bench

# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its unit
# tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit code).
step linux32 scripts/i386-emulator.sh run cmake --workflow --preset linux32

# The fuzz targets, each for a short fixed number of runs under the sanitizers.
step fuzz scripts/fuzz.sh --smoke

# The Windows program, cross-built with MinGW-w64, and its zip, tested under Wine: the 32-bit
# program as shipped under 32-bit Wine, the whole run in one namespace of the emulator; then the
# x86_64 build of the same sources under 64-bit Wine. Their zips are checked against the
# release build's kavom.
step windows scripts/i386-emulator.sh run cmake --workflow --preset windows
step windows64 cmake --workflow --preset windows64

echo "steps (seconds):"
printf '  %s\n' "${steps[@]}" "$(printf '%-10s %5d s' total "$SECONDS")"
