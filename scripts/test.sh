#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

scripts/setup.sh

# The native builds: release, then AddressSanitizer + UndefinedBehaviorSanitizer.
cmake --workflow --preset release
cmake --workflow --preset asan

# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
cmake --workflow --preset bench

# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its unit
# tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit code).
scripts/i386-emulator.sh run cmake --workflow --preset linux32

# The fuzz targets, each for a short fixed number of runs under the sanitizers.
scripts/fuzz.sh --smoke

# The Windows program, cross-built with MinGW-w64, and its zip, tested under Wine: the 32-bit
# program as shipped under 32-bit Wine, the whole run in one namespace of the emulator; then the
# x86_64 build of the same sources under 64-bit Wine. Their zips are checked against the
# release build's kavom.
scripts/i386-emulator.sh run cmake --workflow --preset windows
cmake --workflow --preset windows64
