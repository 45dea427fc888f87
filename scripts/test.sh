#!/usr/bin/env bash
# Builds and runs every test of the project, installing what it needs when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake g++ libgtest-dev libbenchmark-dev python3

# The native builds: release, then AddressSanitizer + UndefinedBehaviorSanitizer.
cmake --workflow --preset release
cmake --workflow --preset asan

# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
cmake --workflow --preset bench
# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and generator run.
cmake --workflow --preset bench

# The fuzz targets, each for a short fixed number of runs under the sanitizers.
scripts/fuzz.sh --smoke

# The Windows program, cross-built with MinGW-w64 and tested under Wine.
scripts/test-windows.sh

# The release zip under Wine.
scripts/test-zip.sh
