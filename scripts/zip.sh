#!/usr/bin/env bash
# Builds the release zip that users get (the windows preset's package target) and prints its
# path and SHA-256. Run as root, it first installs with apt-get what the build needs and this
# machine lacks: CMake, make, Python and MinGW-w64 for 32-bit Windows; run by anyone else, it
# names what is missing. Builds with every core unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_packages cmake make python3 g++-mingw-w64-i686 binutils-mingw-w64-i686
echo "building the zip in build/windows"
cmake --preset windows >/dev/null
# tools/release/make_zip.py ends the build with the zip's name and SHA-256; named here with
# its folder.
line=$(cmake --build --preset windows --target package | grep -E '^Kavo-.*\.zip  SHA-256 ')
echo "$PWD/build/windows/$line"
