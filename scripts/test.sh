#!/usr/bin/env bash
# Builds and runs every test of the project, installing what it needs when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

scripts/ensure-packages.sh cmake g++ libgtest-dev libbenchmark-dev python3 locales

# The native builds: release, then AddressSanitizer + UndefinedBehaviorSanitizer.
cmake --workflow --preset release
cmake --workflow --preset asan

# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
cmake --workflow --preset bench

# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its unit
# tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit code).
scripts/ensure-packages.sh g++-i686-linux-gnu googletest
scripts/i386-emulator.sh run cmake --workflow --preset linux32

# The fuzz targets, each for a short fixed number of runs under the sanitizers.
scripts/fuzz.sh --smoke

# The Windows program, cross-built with MinGW-w64 and tested under Wine.
scripts/test-windows.sh

# The release zip under Wine.
scripts/test-zip.sh
