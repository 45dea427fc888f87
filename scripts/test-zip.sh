#!/usr/bin/env bash
# Builds the release zip (Windows preset, tools/release/make_zip.py), checks that two builds
# of it are the same bytes, and checks it under Wine on a fresh prefix:
# unpacked into an empty folder with the example drawing, each batch file run with
# `wine cmd /c` must leave what the native kavom writes. The 32-bit zip as shipped runs under
# 32-bit Wine through qemu-i386; the x86_64 build of it under 64-bit Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

scripts/ensure-packages.sh cmake g++ python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 \
  wine32:i386 xvfb xauth

# The native program is the reference.
build_native kavom

# The zip for users is the 32-bit one: under 32-bit Wine, which this machine's kernel runs only
# through the emulator (scripts/i386-emulator.sh). The same zip built for x86_64 is checked too,
# under 64-bit Wine; neither stands in for the other.
cmake --preset windows >/dev/null
cmake --build --preset windows --target package
cmake --preset windows64 >/dev/null
cmake --build --preset windows64 --target package

check() {
  local zip=$1 wine=$2
  shift 2
  echo "the zip $zip under $wine"
  "$@" xvfb-run -a bash -c 'python3 tests/dist/check_zip_under_wine.py --zip "$1" --wine "$2" \
    --kavom build/release/kavom --example examples/temp.txt \
    --prefix-template "$(tests/windows/wine_prefix_template.sh "$2")"' bash "$zip" "$wine"
}
status=0
tests/dist/reproducible_zip.sh || status=1
check build/windows/Kavo-*-win32.zip /usr/lib/wine/wine scripts/i386-emulator.sh run || status=1
check build/windows64/Kavo-*-win64.zip /usr/lib/wine/wine64 || status=1
exit $status
