#!/usr/bin/env bash
# Two builds of the 32-bit release zip from the same commit, in folders of different names,
# made at different times, must give the same bytes: anyone can then check a zip against the
# commit it was made from. One build is a clone of the repository's last commit, with its own
# build folder and no SOURCE_DATE_EPOCH (the date comes from the commit). The other is the zip
# that the windows preset built minutes before (ZIP), when the checkout is that commit with
# nothing changed or added; otherwise a second clone, built a few seconds later.
#
#   tests/dist/reproducible_zip.sh [REPOSITORY [ZIP]]   (default: this checkout, no ZIP)
# Prints "ok   ..." or "FAIL ..."; exits 1 when the zips differ.
set -euo pipefail
repository=$(realpath "${1:-$(dirname "$0")/../..}")
preset_zip=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

build() {
  local source=$1
  git clone --quiet --no-hardlinks "$repository" "$source"
  cmake -S "$source" -B "$source/out" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$source/out" --target package | grep 'SHA-256'
}
build "$work/one/kavo"
one=$(ls "$work"/one/kavo/out/Kavo-*-win32.zip)
if [ -n "$preset_zip" ] && [ -z "$(git -C "$repository" status --porcelain)" ]; then
  echo "against the zip of the checkout's own build, $preset_zip"
  two=$preset_zip
else
  # Zip times count in two seconds, the executable's in seconds: the second build starts later.
  sleep 3
  build "$work/a-second-folder/kavo"
  two=$(ls "$work"/a-second-folder/kavo/out/Kavo-*-win32.zip)
fi
if cmp "$one" "$two"; then
  echo "ok   two builds of the zip from one commit are the same bytes"
else
  echo "FAIL two builds of the zip from one commit are the same bytes"
  # Which entries differ, to start looking.
  python3 - "$one" "$two" <<'PY'
import sys, zipfile
one, two = (zipfile.ZipFile(path) for path in sys.argv[1:])
for a, b in zip(one.infolist(), two.infolist()):
    if (a.filename, a.CRC, a.date_time, a.external_attr) != (b.filename, b.CRC, b.date_time, b.external_attr):
        print("  %s differs (CRC %08x / %08x, %s / %s)" % (a.filename, a.CRC, b.CRC, a.date_time, b.date_time))
PY
  exit 1
fi
