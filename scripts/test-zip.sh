#!/usr/bin/env bash
# Builds the release zip (CPack, Windows preset) and checks it under Wine on a fresh prefix:
# unpacked into an empty folder with the example drawing, each batch file run with
# `wine cmd /c` must leave what the native kavom writes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake g++ python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 \
  xvfb xauth

# The native program is the reference.
cmake --preset release >/dev/null
cmake --build --preset release --target kavom >/dev/null

# The zip for users is the 32-bit one. Where this machine runs no 32-bit code (Wine's 32-bit
# loader does not start), the same zip built for x86_64 stands in for it under Wine.
cmake --preset windows >/dev/null
cmake --build --preset windows --target package
zip=$(ls build/windows/Kavo-*-win32.zip)
wine=wine
if ! wine --version >/dev/null 2>&1; then
  echo "no 32-bit Wine here: testing the x86_64 build of the same zip"
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 --target package
  zip=$(ls build/windows64/Kavo-*-win64.zip)
  wine=/usr/lib/wine/wine64
fi

xvfb-run -a python3 tests/dist/check_zip_under_wine.py --zip "$zip" --wine "$wine" \
  --kavom build/release/kavom --example examples/temp.txt
